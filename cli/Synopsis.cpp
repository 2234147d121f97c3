// SPDX-License-Identifier: MIT
#include "Synopsis.h"

#include <utility>

namespace {

using TForms = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Holds the usage forms of each command in one table and formats them for the help.
// AllCommandForms walks the table in its written order and wraps each form through FormLines,
// while CommandForms looks up one command's entry. The table is built on first use and lives until
// exit, so references into it stay valid.
const TForms& Forms() {
    static const TForms All{
        {"find",
         {"find MAP [--start X,Y] [--finish X,Y] [--rules R] [--algorithm A] [--grid] [--cells] "
          "[--stats] [--json] [--trace [--exact]]"}},
        {"render",
         {"render MAP OUT.png|OUT.gif [--find [--start X,Y] [--finish X,Y] [--rules R] "
          "[--algorithm A]] [--scale N]",
          "render MAP OUT.gif --animate [--every N] [--delay MS] [--start X,Y] [--finish X,Y] "
          "[--rules R] [--algorithm A] [--scale N]",
          "render MAP OUT.gif --animate --compare A,B [--every N] [--delay MS] [--start X,Y] "
          "[--finish X,Y] [--rules R]",
          "render MAP OUT.png --size PX [--scale N] [--find [--start X,Y] [--finish X,Y] "
          "[--rules R] [--algorithm A]]"}},
        {"gen", {"gen KIND OUT.map [--seed N] [--density P] [--start X,Y] [--finish X,Y]"}},
        {"import", {"import BENCH.map OUT.map [--at X,Y]"}},
        {"batch",
         {"batch MAP... [--rules R] [--algorithm A[,A...]] [--shard K/N] [--jobs N] "
          "[--format csv|jsonl] [--quiet]",
          "batch --scen FILE.scen [--map BENCH.map] [--at X,Y] [--rules R] "
          "[--algorithm A[,A...]] [--shard K/N] [--jobs N] [--format csv|jsonl] [--quiet]"}},
    };
    return All;
}

} // namespace

const std::vector<std::string>& CommandForms(const std::string& Command) {
    // Static, because a reference to it is returned when no name matches.
    static const std::vector<std::string> None;
    for (const auto& [Name, Forms] : Forms())
        if (Name == Command)
            return Forms;
    return None;
}

std::string FormLines(std::size_t Indent, const std::string& Form) {
    constexpr std::size_t Width = 80;
    const std::string Whole = "astar-grid-cli " + Form;
    std::string Text, Line(Indent, ' ');
    std::size_t Begin = 0;
    while (Begin < Whole.size()) {
        // The next piece runs to the next space before an option.
        std::size_t End = Whole.find(' ', Begin + 1);
        // A space followed by a value is passed over. "astar-grid-cli find MAP [--start X,Y]"
        // gives the pieces "astar-grid-cli find MAP" and " [--start X,Y]".
        while (End != std::string::npos && End + 1 < Whole.size() && Whole[End + 1] != '[' &&
               Whole[End + 1] != '-')
            End = Whole.find(' ', End + 1);
        if (End == std::string::npos)
            End = Whole.size();
        const std::string Piece = Whole.substr(Begin, End - Begin);
        // A line of exactly 80 columns is still allowed. The second test keeps a piece that is too
        // long by itself from leaving a line of bare indentation above it.
        if (Line.size() + Piece.size() > Width &&
            Line.find_first_not_of(' ') != std::string::npos) {
            Text += Line + "\n";
            // The piece's leading space is dropped here, as the indent already separates it.
            Line = std::string(Indent + 4, ' ') + Piece.substr(Piece.front() == ' ' ? 1 : 0);
        } else {
            Line += Piece;
        }
        // Begin rests on the separating space, so the search above starts at Begin + 1; from Begin
        // it would find the same space again and never advance.
        Begin = End;
    }
    return Text + Line + "\n";
}

std::string AllCommandForms() {
    std::string Text;
    for (const auto& Command : Forms())
        for (const std::string& Form : Command.second)
            Text += FormLines(2, Form);
    return Text;
}
