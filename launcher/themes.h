#pragma once

// The colour themes the page knows, in the page's order; the usage text, the
// listing, the invalid-theme message and validation all use this one text.
constexpr const char THEME_LIST[] =
    "github-dark one-dark dracula monokai tokyo-night catppuccin-mocha nord solarized-dark "
    "gruvbox-dark github-light catppuccin-latte solarized-light flower toy hot-pink boy-blue "
    "muscle-car candy rainbow vintage-radio";

// The words of a text separated by single blanks.
constexpr int count_words(const char* text) {
    int words = *text != '\0' ? 1 : 0;
    for (; *text != '\0'; ++text) words += *text == ' ' ? 1 : 0;
    return words;
}

constexpr int THEME_COUNT = count_words(THEME_LIST);
