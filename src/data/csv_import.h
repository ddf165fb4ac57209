#pragma once

#include "base/CellSource.h"
#include "base/Convert.h"
#include "base/Exception.h"
#include "data/current_game.h"
#include "data/game.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Reading draws from a CSV file as results sites publish them: the file is parsed,
// its layout detected, each row checked against the draw calendar and the game, and
// the draws compared with those already held. Nothing here changes any results.

// A file that cannot be read as CSV at all: empty, binary, a line far too long,
// a quote never closed. The message says which, for the user.
class ECsvError : public Exception {
public:
    using Exception::Exception;
};

// Lines longer than this are no draw rows; the file is refused.
constexpr int MaxCsvLineLength = 10000;
// Files above this size are refused before they are parsed (a full history is well under 1 MB).
constexpr qint64 MaxCsvFileSize = 16 * 1024 * 1024;

struct TCsvRow {
    int Line = 0;          // the file's line where the row begins, from 1
    QStringList Fields;    // unquoted, with blanks around unquoted fields removed
};

struct TCsvTable {
    char Delimiter = ',';
    std::vector<TCsvRow> Rows;   // blank lines are no rows
    // Read by ReadCsvForImport: every row's fields are kept here as one text, row r's from
    // span RowFields[r] up to RowFields[r + 1]; only the first and last CsvSampledRows rows
    // hold Fields too. Empty for ReadCsv, whose rows all hold their Fields.
    struct TSpan {
        qsizetype Start = 0;
        qsizetype Length = 0;
    };
    QString FieldText;
    std::vector<TSpan> FieldSpans;
    std::vector<size_t> RowFields;
    bool Sampled() const { return !RowFields.empty(); }
};

// The rows at each end of a table read by ReadCsvForImport that hold their Fields: more than
// the column detection, the column mapping and the ignored columns look at.
constexpr size_t CsvSampledRows = 512;

// Called now and then with the work done so far and the total (bytes or rows). It may
// raise an exception of its own to stop the reading, as a cancelled import does.
using TCsvProgress = std::function<void(qint64 done, qint64 total)>;

// Parses the bytes (UTF-8 with or without a byte order mark, UTF-16 with one, or
// Latin-1), with the delimiter that fits the first lines best: comma, semicolon or tab.
// Lines end in LF, CR LF or CR alone, also inside quoted fields. Raises ECsvError for an empty file, binary data, a line over MaxCsvLineLength or a
// quoted field that is never closed. A column whose fields list numbers with blanks between
// ("11 21 27 36 62 24", "6403. 23.12.2019 3") becomes one column for each listed part, its
// heading numbered ("Winning Numbers 1"...).
TCsvTable ReadCsv(const QByteArray &bytes, const TCsvProgress &progress = {});
// The same for an import, where a string for every field of a long file costs more than the
// rest of the reading: the rows between the first and last CsvSampledRows keep their fields
// in the table's FieldText only (a file whose columns are split keeps them all in Fields).
// DetectColumns, IgnoredColumns, ReadDraws and the column mapping read it as they read ReadCsv's.
TCsvTable ReadCsvForImport(const QByteArray &bytes, const TCsvProgress &progress = {});

// How numeric dates with a day and month of one or two digits are read.
enum class TDateOrder { DMY, MDY, YMD };

// The game an import reads for, copied on the interface thread so the worker touches no
// global. The default game reads Shape.Balls() balls from 1 to Shape.Highest, the last the
// bonus, as it always has; another game reads each row by the era of its date, in the
// places of its line shape (main numbers, bonus balls, extra numbers).
struct TImportGame {
    bool Default = true;
    TGame Game = DefaultGame();
    TLineShape Shape;
};
// The default game with perDraw balls (the last the bonus) from 1 to highest.
TImportGame DefaultImportGame(int perDraw, int highest);
// The current game (interface thread only).
TImportGame CurrentImportGame();
// The name of the extra number at a place of the game's line (0 for the first extra), as its
// newest era that draws one there names it.
QString ExtraPlaceName(const TGame &game, int place);

// Reads a date as results files write it: 18-Dec-2024, 18 December 2024, Sat 18 Dec 2024,
// Dec 18, 2024, 2024-12-18, 20241218, or day, month and year in the given order with "/",
// "-" or "." between (18/12/2024, 18.12.24). A two-digit year follows WindowedYear. A time after
// the date (" 20:00", "T20:00:00") is ignored.
bool ReadDate(QStringView text, TDateOrder order, TDateTime &date);

// Which column holds what; columns counted from 0. Numbers are in ball order, the
// last one the bonus ball.
struct TCsvColumns {
    bool HasHeader = false;
    int DateColumn = -1;
    std::vector<int> NumberColumns;
    TDateOrder DateOrder = TDateOrder::DMY;
    // The file has the main balls but no bonus ball (NumberColumns holds one column fewer):
    // nothing can be imported from it. The default game only.
    bool NoBonusColumn = false;
    // Another game: NumberColumns holds Shape.Main columns of main balls, then Shape.Bonus
    // of bonus balls, and ExtraColumns one for each extra place; -1 where the file has none.
    std::vector<int> ExtraColumns;
};

struct TColumnGuess {
    TCsvColumns Columns;
    // False where the columns cannot be told: the user is asked, the guess filled in.
    bool Certain = false;
};

// Finds the header row, the date column, the order of numeric dates and the perDraw
// number columns (balls from 1 to highest) from the first rows of the table. The common
// layout (a date, the balls, the bonus, then other columns such as ball set, machine or
// draw number) needs no questions. Never balls, whatever their values: columns headed as
// draw numbers, ball sets or machines, columns headed as numbers drawn apart from the balls
// (Superzahl, Lucky Star, Powerball), columns that hold a 0 beside a draw's balls, and,
// without such a heading, columns that count up or down by one from row to row. Not
// certain: a column headed as a ball over values that cannot be balls, and a column taken
// for a ball by its values where the header names the balls but not it. Where the main
// balls are found and no column can be the bonus, the guess is certain with NoBonusColumn.
TColumnGuess DetectColumns(const TCsvTable &table, int perDraw, int highest);
// The same for a game. Another game's balls are found as above, as many as the eras of the
// sampled dates draw (never an extra as the bonus; no bonus column is needed where those
// eras draw none); its extras by heading (an extra's name, or the only extra whose range
// fits the column's values, or a column headed as a ball past those the eras draw, as the last
// of a list of all of a draw's numbers) or, without a header, by range, in file order after the balls.
// Certain where the date, the balls and every extra of the sampled eras have columns.
TColumnGuess DetectColumns(const TCsvTable &table, const TImportGame &game);
// The columns the game has no use for, by heading ("Column 9" without one), in file order.
QStringList IgnoredColumns(const TCsvTable &table, const TCsvColumns &columns);

// The order of numeric dates under which most of the column's dates (of its first 500
// rows) are draw dates; on a tie, the order of the user's short date format.
TDateOrder DetectDateOrder(const TCsvTable &table, int dateColumn, int firstRow);
TDateOrder DetectDateOrder(const TCsvTable &table, int dateColumn, int firstRow, const TDrawCalendar &calendar);

struct TImportedDraw {
    int Line = 0;
    int16_t Draw = 0;
    QString DateText;                 // as the file writes it
    // Main numbers ascending, then the bonus. Another game: the places of its line shape,
    // main numbers ascending, then the bonus balls, then the extras (extras of one pool
    // ascending); a place the draw's era does not draw holds 0.
    std::vector<int16_t> Numbers;
};

struct TRejectedRow {
    int Line = 0;
    QString Reason;
};

struct TCsvDraws {
    std::vector<TImportedDraw> Draws;   // in draw order
    std::vector<TRejectedRow> Rejected; // in line order
    bool NoBonusColumn = false;         // read with NoBonusColumn: no draws, no rows rejected
};

// Turns each data row into a draw through the draw calendar. A row is rejected, with the
// reason, when its date cannot be read, is no draw date, lies before the first draw or
// beyond the calendar's last; when a number is missing, no whole number, outside 1 to
// highest, or repeated; or when the file already gave that draw. Rows with every field
// empty are passed over. With NoBonusColumn no row is read. Progress is told now and then
// with the rows done and the total.
TCsvDraws ReadDraws(const TCsvTable &table, const TCsvColumns &columns, int perDraw, int highest,
                    const TCsvProgress &progress = {});
// The same for a game. Another game's row is read by its date's era: the date must be a draw
// day of the game's calendar; the era's main and bonus balls must be given, from 1 to its
// highest, and its extras within their ranges; a ball, bonus ball or extra the era does not
// draw must be empty (a 0 or a dash reads as no ball).
TCsvDraws ReadDraws(const TCsvTable &table, const TCsvColumns &columns, const TImportGame &game,
                    const TCsvProgress &progress = {});

struct TDrawConflict {
    TImportedDraw Imported;
    std::vector<int16_t> Held;   // as the list holds it
};

// What an import would do to the draws held.
struct TImportPlan {
    std::vector<TImportedDraw> New;        // draws the list does not hold
    std::vector<TImportedDraw> Identical;  // the same numbers (main numbers in any order)
    std::vector<TDrawConflict> Conflicts;  // other numbers than the list holds
    std::vector<TRejectedRow> Rejected;
    bool NoBonusColumn = false;            // the file has no bonus ball: nothing to import
    int HeldDraws = 0;                     // the list's draws when it was compared
    QStringList Ignored;                   // another game: the file's columns not imported
};

// The draws past the list's last that the new draws leave out, as ranges of draw numbers:
// the list shows them as missing and a Save writes none of them.
std::vector<std::pair<int, int>> DrawsLeftMissing(const TImportPlan &plan);
// What the preview says of them: "Draws 301 to 2,990 are not in this file and stay missing."
// (each range a sentence, the first three named); empty where there are none.
QString DrawsLeftMissingText(const TImportPlan &plan);

// Compares with a list laid out as the Drawn Numbers grid: row r is draw r + 1, the
// numbers in columns 2 to perDraw + 1. A row beyond heldDraws, or with no number but
// empty cells and zeros (a draw missing from the file), is no held draw.
TImportPlan ClassifyDraws(const TCsvDraws &draws, const TCellSource &held, int heldDraws, int perDraw);
// The same for a game: the places of its line shape, columns 2 to Shape.Values() + 1.
TImportPlan ClassifyDraws(const TCsvDraws &draws, const TCellSource &held, int heldDraws, const TImportGame &game);
// The same, the draws moved into the plan.
TImportPlan ClassifyDraws(TCsvDraws &&draws, const TCellSource &held, int heldDraws, const TImportGame &game);

// The whole reading in one call, for callers that need no questions answered:
// ReadCsv, DetectColumns, ReadDraws. Raises ECsvError where the columns cannot be told
// or the file has no bonus ball column.
TCsvDraws ReadDrawsFromCsv(const QByteArray &bytes, int perDraw, int highest, const TCsvProgress &progress = {});
TCsvDraws ReadDrawsFromCsv(const QByteArray &bytes, const TImportGame &game, const TCsvProgress &progress = {});
