#include "windows/player/NaturalOrder.h"

#include <algorithm>

namespace {

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

unsigned char Fold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// <0, 0 or >0 as a sorts before, with or after b, ignoring the final
// tie-break.
int CompareNatural(std::string_view a, std::string_view b, int& zerosTie)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (IsDigit(ca) && IsDigit(cb)) {
            std::size_t zi = i, zj = j;
            while (zi < a.size() && a[zi] == '0')
                ++zi;
            while (zj < b.size() && b[zj] == '0')
                ++zj;
            std::size_t ei = zi, ej = zj;
            while (ei < a.size() && IsDigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            while (ej < b.size() && IsDigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            // Without leading zeros, a longer run is a larger number; runs
            // of one length compare digit by digit. No run is ever parsed,
            // so any number of digits compares right.
            const std::size_t la = ei - zi, lb = ej - zj;
            if (la != lb)
                return la < lb ? -1 : 1;
            const int digits = a.substr(zi, la).compare(b.substr(zj, lb));
            if (digits != 0)
                return digits;
            if (zerosTie == 0 && (zi - i) != (zj - j))
                zerosTie = (zi - i) < (zj - j) ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const unsigned char fa = Fold(ca), fb = Fold(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace

bool NaturalLess(std::string_view a, std::string_view b)
{
    int zerosTie = 0;
    const int order = CompareNatural(a, b, zerosTie);
    if (order != 0)
        return order < 0;
    if (zerosTie != 0)
        return zerosTie < 0;
    return a < b;
}

std::optional<std::string> NeighbourName(std::vector<std::string> names, const std::string& current,
                                         int direction)
{
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    if (direction > 0) {
        auto next = std::upper_bound(
            names.begin(), names.end(), current,
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
        if (next == names.end())
            return std::nullopt;
        return *next;
    }
    auto at = std::lower_bound(
        names.begin(), names.end(), current,
        [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    if (at == names.begin())
        return std::nullopt;
    return *(at - 1);
}
