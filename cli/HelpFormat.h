// SPDX-License-Identifier: MIT
// The help text's layout: CLI11's, with long descriptions wrapped to 80 columns.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>

// Wraps every line longer than Width at spaces; a continuation keeps the line's
// indent, four more for an indented line.
std::string WrapText(const std::string& Text, std::size_t Width);

class THelpFormatter : public CLI::Formatter {
public:
    THelpFormatter();
    std::string make_option_desc(const CLI::Option* Option) const override;
    std::string make_subcommand(const CLI::App* Sub) const override;
    std::string make_description(const CLI::App* App) const override;
    std::string make_footer(const CLI::App* App) const override;
    // Leaves out the positionals hidden from the help.
    std::string make_usage(const CLI::App* App, std::string Name) const override;
};
