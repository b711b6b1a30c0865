#include "windows/player/MenuStyle.h"

const MenuColours& ContextMenuColours()
{
    // The movies' Theme.js: panel, text, textFaint, accent, rule.
    static const MenuColours colours{"#1d2128", "#e7eaef", "#5d6673", "#3a91f5", "#2c323c"};
    return colours;
}

QString ContextMenuStyleSheet()
{
    const MenuColours& c = ContextMenuColours();
    return QStringLiteral("QMenu { background-color: %1; color: %2; border: 1px solid %5;"
                          " padding: 4px 0px; }"
                          "QMenu::item { padding: 4px 28px 4px 24px; background: transparent; }"
                          "QMenu::item:selected { background-color: %4; color: #ffffff; }"
                          "QMenu::item:disabled { color: %3; }"
                          "QMenu::item:disabled:selected { background-color: %1; }"
                          "QMenu::separator { height: 1px; background: %5; margin: 4px 8px; }"
                          "QMenu::indicator { width: 14px; height: 14px; left: 5px; }")
        .arg(QLatin1String(c.panel), QLatin1String(c.text), QLatin1String(c.textFaint),
             QLatin1String(c.accent), QLatin1String(c.rule));
}
