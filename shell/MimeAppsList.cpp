#include "MimeAppsList.h"

#include "AsciiText.h"

#include <algorithm>

namespace shell {

namespace {

std::string_view Trim(std::string_view s)
{
    const auto begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    const auto end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

std::vector<std::string> SplitList(std::string_view value)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= value.size()) {
        const size_t end = std::min(value.find(';', start), value.size());
        if (end > start)
            items.emplace_back(value.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

} // namespace

MimeAppsList::MimeAppsList(std::string_view text)
{
    if (text.empty())
        return;
    m_finalNewline = text.back() == '\n';
    if (m_finalNewline)
        text.remove_suffix(1);
    std::string group;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        Line line;
        line.text = std::string(text.substr(start, end - start));
        if (!line.text.empty() && line.text.back() == '\r') {
            line.crlf = true;
            line.text.pop_back();
        }
        const std::string_view body = Trim(line.text);
        if (body.size() >= 2 && body.front() == '[' && body.back() == ']') {
            group = std::string(body.substr(1, body.size() - 2));
        } else if (!body.empty() && body.front() != '#') {
            if (const auto eq = body.find('='); eq != std::string_view::npos) {
                line.isEntry = true;
                line.key = std::string(Trim(body.substr(0, eq)));
                line.value = std::string(Trim(body.substr(eq + 1)));
            }
        }
        line.group = group;
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
}

bool MimeAppsList::Matches(const Line& line, std::string_view group, std::string_view key) const
{
    return line.isEntry && line.group == group &&
           (key.empty() || EqualsIgnoringCase(line.key, key));
}

void MimeAppsList::Rewrite(Line& line, const std::vector<std::string>& items)
{
    line.value.clear();
    for (const auto& item : items)
        line.value += item + ";";
    line.text = line.key + "=" + line.value;
}

MimeAppsList::Line MimeAppsList::PlainLine(std::string text, std::string group)
{
    Line line;
    line.text = std::move(text);
    line.group = std::move(group);
    return line;
}

void MimeAppsList::Insert(std::string_view group, std::string_view key, std::string_view desktopId)
{
    Line entry;
    entry.group = std::string(group);
    entry.isEntry = true;
    entry.key = std::string(key);
    Rewrite(entry, {std::string(desktopId)});

    const std::string header = "[" + std::string(group) + "]";
    auto groupStart = std::find_if(m_lines.begin(), m_lines.end(), [&](const Line& l) {
        return !l.isEntry && l.group == group && Trim(l.text) == header;
    });
    if (groupStart == m_lines.end()) {
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
            m_lines.push_back(PlainLine("", m_lines.back().group));
        m_lines.push_back(PlainLine(header, std::string(group)));
        m_lines.push_back(std::move(entry));
        m_finalNewline = true;
        return;
    }
    // After the group's last entry, so comments and blank lines that lead into
    // the next group stay with it.
    auto at = groupStart;
    for (auto it = groupStart + 1; it != m_lines.end(); ++it) {
        if (!it->isEntry && Trim(it->text).starts_with('[') && Trim(it->text).ends_with(']'))
            break;
        if (it->isEntry)
            at = it;
    }
    if (at + 1 == m_lines.end())
        m_finalNewline = true;
    m_lines.insert(at + 1, std::move(entry));
}

void MimeAppsList::SetOnly(std::string_view group, std::string_view mimeType,
                           std::string_view desktopId)
{
    PutFirst(group, mimeType, desktopId, false);
}

void MimeAppsList::Prepend(std::string_view group, std::string_view mimeType,
                           std::string_view desktopId)
{
    PutFirst(group, mimeType, desktopId, true);
}

void MimeAppsList::PutFirst(std::string_view group, std::string_view mimeType,
                            std::string_view desktopId, bool keepOthers)
{
    bool found = false;
    for (auto& line : m_lines) {
        if (!Matches(line, group, mimeType))
            continue;
        found = true;
        const auto items = SplitList(line.value);
        std::vector<std::string> wanted{std::string(desktopId)};
        for (const auto& item : items) {
            if (keepOthers && !EqualsIgnoringCase(item, desktopId))
                wanted.push_back(item);
        }
        // An unchanged line keeps its exact bytes.
        if (items != wanted)
            Rewrite(line, wanted);
    }
    if (!found)
        Insert(group, mimeType, desktopId);
}

void MimeAppsList::Remove(std::string_view group, std::string_view desktopId,
                          std::string_view mimeType)
{
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (!Matches(*it, group, mimeType)) {
            ++it;
            continue;
        }
        auto items = SplitList(it->value);
        const auto removed = std::erase_if(
            items, [&](const std::string& item) { return EqualsIgnoringCase(item, desktopId); });
        if (removed == 0) {
            ++it;
        } else if (items.empty()) {
            it = m_lines.erase(it);
        } else {
            Rewrite(*it, items);
            ++it;
        }
    }
}

std::string MimeAppsList::First(std::string_view group, std::string_view mimeType) const
{
    for (const auto& line : m_lines) {
        if (Matches(line, group, mimeType)) {
            const auto items = SplitList(line.value);
            return items.empty() ? std::string() : items.front();
        }
    }
    return {};
}

std::string MimeAppsList::Text() const
{
    std::string out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].text;
        if (m_lines[i].crlf)
            out += '\r';
        if (i + 1 < m_lines.size() || m_finalNewline)
            out += '\n';
    }
    return out;
}

} // namespace shell
