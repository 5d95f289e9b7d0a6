#pragma once

#include <string>
#include <vector>

/// Decides whether a chat text may be sent: no forbidden word, no word that mixes the Latin and Cyrillic alphabets,
/// and not mostly capitals. Words are maximal runs of letters of either alphabet, digits and underscores.
class ScoldingFilter {
public:
    ScoldingFilter();

    /// True when the text must not be sent.
    bool checkString(std::string text) const;
    /// True when the text has too many capitals. Only ASCII letters count.
    bool checkCaps(const std::string& text) const;

private:
    std::vector<std::u32string> words_;
};
