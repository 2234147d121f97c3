// SPDX-License-Identifier: MIT
#include "HelpFormat.h"

#include "Synopsis.h"

#include <sstream>
#include <vector>

namespace {

// Fits the command-line help into 80 columns by passing its text through one wrapping routine, at
// full width for descriptions and footers and at 54 columns for text beside a 26-column name. The
// usage line is built apart from that: a command's own forms when it has some, else CLI11's line
// with the hidden positionals cut out.
constexpr std::size_t Columns = 80;
constexpr std::size_t NameColumn = 26;

} // namespace

std::string WrapText(const std::string& Text, std::size_t Width) {
    std::string Out;
    std::size_t Begin = 0;
    // Begin may equal the size: text that ends in a line end then yields one last empty line,
    // which keeps that line end.
    while (Begin <= Text.size()) {
        std::size_t End = Text.find('\n', Begin);
        const bool Last = End == std::string::npos;
        if (Last)
            End = Text.size();
        std::string Line = Text.substr(Begin, End - Begin);
        const std::size_t Indent = Line.find_first_not_of(' ');
        const std::string Continue(Indent == std::string::npos ? 0 : Indent + (Indent > 0 ? 4 : 0),
                                   ' ');
        while (Line.size() > Width) {
            // The space may sit at index Width itself, as the piece before it is then exactly
            // Width long. A cut inside the continuation's indent would make no progress, so an
            // overlong word runs on to the next space. With Width 10, "  alpha beta gamma" gives "
            // alpha", then "beta" and "gamma" each behind six spaces; the last line has 11
            // characters and stays whole.
            std::size_t Cut = Line.rfind(' ', Width);
            if (Cut == std::string::npos || Cut <= Continue.size())
                Cut = Line.find(' ', Width);
            if (Cut == std::string::npos)
                break;
            Out += Line.substr(0, Cut) + '\n';
            Line = Continue + Line.substr(Line.find_first_not_of(' ', Cut));
        }
        Out += Line;
        if (Last)
            break;
        Out += '\n';
        Begin = End + 1;
    }
    return Out;
}

THelpFormatter::THelpFormatter() {
    column_width(NameColumn);
}

std::string THelpFormatter::make_option_desc(const CLI::Option* Option) const {
    return WrapText(CLI::Formatter::make_option_desc(Option), Columns - NameColumn);
}

std::string THelpFormatter::make_subcommand(const CLI::App* Sub) const {
    std::ostringstream Out;
    CLI::detail::format_help(Out, Sub->get_display_name(true),
                             WrapText(Sub->get_description(), Columns - NameColumn), column_width_);
    return Out.str();
}

std::string THelpFormatter::make_description(const CLI::App* App) const {
    const std::string Text = CLI::Formatter::make_description(App);
    return Text.empty() ? Text : WrapText(Text, Columns) + "\n";
}

std::string THelpFormatter::make_footer(const CLI::App* App) const {
    return WrapText(CLI::Formatter::make_footer(App), Columns);
}

std::string THelpFormatter::make_usage(const CLI::App* App, std::string Name) const {
    // A command's own forms, aligned under the first and wrapped as the help is.
    if (App->get_parent() && !CommandForms(App->get_name()).empty()) {
        const std::string Label = "Usage: ";
        std::string Text;
        for (const std::string& Form : CommandForms(App->get_name()))
            Text += FormLines(Label.size(), Form);
        // Overwrites the first seven characters, so the text from FormLines has to start with that
        // many blanks.
        return Text.replace(0, Label.size(), Label);
    }
    std::string Usage = CLI::Formatter::make_usage(App, std::move(Name));
    for (const CLI::Option* Hidden : App->get_options(
             [](const CLI::Option* O) { return O->get_positional() && O->get_group().empty(); })) {
        // The space before the name goes with it, so that no double space is left.
        const std::string Text = " " + make_option_usage(Hidden);
        const std::size_t At = Usage.find(Text);
        if (At != std::string::npos)
            Usage.erase(At, Text.size());
    }
    return Usage;
}
