#pragma once
#include <QString>

// Text laid out for a terminal, by the columns it takes there: East Asian wide
// and full-width characters take two columns, combining marks none.

// The columns `text` takes on a terminal (one line, no control characters).
int DisplayWidth(const QString& text);

// `text` followed by blanks up to `columns` columns; unchanged when wider.
QString PaddedToWidth(const QString& text, int columns);

// `text` wrapped to lines of at most `width` columns, each source line on its
// own: lines break at blanks, and in Japanese also between characters where
// Japanese may break (never before closing punctuation such as 、。）」 nor
// after opening punctuation such as （「). A line's continuations start after
// the last run of two or more blanks between its words (a table's last
// column), or where a tab marks (the tab itself takes no column), else under
// the line's first character. Where that column leaves
// fewer than kNarrowestRoom columns the continuations start under the line's
// first character. A word wider than the line stays whole on a line of its own.
QString WrappedToWidth(const QString& text, int width);
constexpr int kNarrowestRoom = 24;

// The width to wrap help at: one column short of COLUMNS when that is set to
// a number, else of the terminal's width when standard output is a terminal
// that says its width, else of 80 columns.
int HelpWidth();
