// uzeraz-movie [--size WxH] (BUNDLE | --resource ID)
// Loads a movie in the real control, headless, then runs one command a line
// from standard input (call, get, set, resize, press, move, release, wait,
// waitfor, shot) and prints one line a result. The movie's fscommands print
// as "fscommand NAME<TAB>ARGS" when they arrive, which is while the event
// loop runs: during wait and waitfor, and at the end of input.
#include "ControlLoader.h"
#include "MovieConsole.h"

#include "res/MovieResource.h"

#include <QApplication>
#include <QTemporaryFile>
#include <QWidget>

#include <clocale>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: uzeraz-movie [--size WxH] (BUNDLE | --resource ID)\n";
    return 2;
}

std::optional<QSize> ParseSize(const std::string& text)
{
    const auto x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    try {
        const int w = std::stoi(text.substr(0, x));
        const int h = std::stoi(text.substr(x + 1));
        if (w > 0 && h > 0)
            return QSize(w, h);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    // Headless unless the caller asked for a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    std::optional<QSize> size;
    std::string bundle;
    std::optional<int> resource;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            size = ParseSize(argv[++i]);
            if (!size)
                return Usage();
        } else if (arg == "--resource" && i + 1 < argc) {
            try {
                resource = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                return Usage();
            }
        } else if (bundle.empty() && !arg.starts_with("--")) {
            bundle = arg;
        } else {
            return Usage();
        }
    }
    if (bundle.empty() == !resource.has_value())
        return Usage();

    // An embedded movie is written to a file this program created itself.
    QTemporaryFile copy;
    if (resource) {
        const std::optional<QByteArray> bytes = res::FindSwfResource(*resource);
        if (!bytes) {
            std::cout << "error no movie resource " << *resource << std::endl;
            return 1;
        }
        if (!copy.open() || copy.write(*bytes) != bytes->size() || !copy.flush()) {
            std::cout << "error cannot write the movie to a temporary file" << std::endl;
            return 1;
        }
        bundle = QFile::encodeName(copy.fileName()).toStdString();
    }

    std::unique_ptr<flash::Control> control = flash::CreateControl();
    if (!control) {
        std::cout << "error no movie runtime in " << flash::ControlPluginFolder().toStdString()
                  << std::endl;
        return 1;
    }
    tools::MovieConsole console(*control, std::cout);
    if (size)
        control->widget()->resize(*size);
    try {
        control->setMovie(bundle);
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        return 1;
    }
    control->widget()->show();

    std::string line;
    while (std::getline(std::cin, line))
        console.Run(line);
    console.Drain();
    return 0;
}
