#pragma once

// The colour themes the page knows, in the page's order; the usage text, the
// listing, the invalid-theme message and validation all use this one text.
constexpr const char THEME_LIST[] =
    "github-dark one-dark dracula monokai tokyo-night catppuccin-mocha nord solarized-dark "
    "gruvbox-dark github-light catppuccin-latte solarized-light flower toy hot-pink boy-blue "
    "muscle-car candy rainbow vintage-radio";
