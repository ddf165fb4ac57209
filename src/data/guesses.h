#pragma once

#include "data/results_table.h"
#include "base/IniFile.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The user's guesses and their file, GUESSES.INI: one key per guess in section
// "guessed numbers", valued Date:Wks:n1:...:n6: (every field followed by a colon).

extern const QString GuessesFileName;        // "GUESSES.INI"
extern const QString SectionGuessedNumbers;  // "guessed numbers"

// The value reader of the file. Cuts text at the separator into at most eight fields,
// dropping empty ones; text after the last separator counts only while fewer than
// seven fields precede it (so a value of eight fields needs its closing separator).
constexpr int SplitFieldsCapacity = 8;
using TFields = std::array<QString, SplitFieldsCapacity>;
int SplitFields(QStringView text, QChar separator, TFields &fields);

// The Draw column: the draw number, a blank, and the draw's own date in brackets.
QString DrawText(int draw);
// The Draw text of the first draw on or after a start date as typed.
// Raises EConvertError "'%s' is not a valid date".
QString DrawTextOfDate(const QString &date);

// One guess as the list holds it: the texts as typed, the Draw text computed.
struct TGuessRow {
    QString Date;
    QString Wks;
    QString Draw;
    std::vector<QString> Numbers; // NumbersPerDraw - 1 of them, empty for none
};

// The stored value of a guess: every field followed by ":".
QString GuessValue(const TGuessRow &row);

// What GUESSES.INI holds for the list.
struct TStoredGuesses {
    std::vector<TGuessRow> Guesses; // every value that is a guess with a readable date, in file order
    // Values that are no guess the list can show (the wrong number of fields, or a date
    // that cannot be read), exactly as stored: a save writes them back unchanged.
    std::vector<QString> Kept;
    QStringList UnreadableDateKeys; // keys of the guesses whose date cannot be read

    // Every line of the section as read (ReadGuesses only), and what each holds: the index
    // of its guess in Guesses, NotListed for an entry the list does not show (its value is
    // in Kept), NoEntry for a comment, a blank line or any other text.
    static constexpr int NotListed = -1, NoEntry = -2;
    std::vector<TIniFile::SectionLine> Lines;
    std::vector<int> LineGuess;
};

// perDraw: the effective NumbersPerDraw, so a guess has perDraw + 1 fields.
TStoredGuesses ReadGuesses(TIniFile &ini, int perDraw);
TStoredGuesses ParseGuessEntries(const std::vector<std::pair<QString, QString>> &entries, int perDraw);
// The guesses of stored values as GuessValue writes them (a recovery record's lines), Draw
// worked out; false, and nothing in rows, when one of them is no guess of this game.
bool ParseGuessValues(const QStringList &values, int perDraw, std::vector<TGuessRow> &rows);
// Replaces the section with the values as keys 1, 2, ... in order (the caller writes the file).
void WriteGuesses(TIniFile &ini, const std::vector<QString> &values);
// Replaces the section with the list as it now is; origins[r] is the index in stored.Guesses
// of the guess row r was read as, or -1 for a guess entered since. Keys are 1, 2, ... in
// order. A guess the list holds as it was read keeps the text after its "=" byte for byte;
// one entered since goes after the line of the guess before it in the list. Every line that
// is no entry stays where it stood among the guesses; the entries the list does not show
// follow the list's last guess, in file order. Each line keeps its own line end, a new one
// takes that of the line before it. The caller writes the file.
void WriteGuessList(TIniFile &ini, const TStoredGuesses &stored, const std::vector<TGuessRow> &rows,
                    const std::vector<int> &origins);

// A cell as a whole number the way framing uses it: false for text that is no number.
bool GuessNumber(const QString &text, int32_t &value);
// The first draw of a Draw text: the whole number before its first blank.
// Raises EConvertError "'%s' is not a valid integer value".
int32_t FirstDrawOf(const QString &drawText);
// The same, false where it is no whole number.
bool TryFirstDrawOf(const QString &drawText, int32_t &draw);

// The places of a results row a guess is checked against: the main numbers in columns 1 to
// Main, the bonus balls after them up to column Balls. The default game's come from its
// perDraw: perDraw - 1 main numbers and the bonus.
struct TGuessPlaces {
    int Main = 6;
    int Balls = 7;
    TGuessPlaces(int perDraw) : Main(perDraw - 1), Balls(perDraw) {}
    TGuessPlaces(int main, int balls) : Main(main), Balls(balls) {}
};
// The current game's places; a guess is its Main numbers.
TGuessPlaces CurrentGuessPlaces();

// Framing: whether the number came up, as a main number or as a bonus ball, in one of the
// count draws from first that the results hold. 0 and below are no ball and never come up.
bool NumberCameUp(const TIntegerGrid &results, TGuessPlaces places, int64_t first, int64_t count, int32_t number);

// The guess's numbers that are also main numbers (not a bonus ball) of draw d; a number
// the guess holds twice counts once.
int CountMatches(const TIntegerGrid &results, TGuessPlaces places, int draw, const std::vector<int32_t> &numbers);

// Numbers 1 to 127 as bits: a draw's and a guess's, so that the numbers they share are one
// count of shared bits. Numbers outside that range are not held.
struct TNumberBits {
    uint64_t Low = 0;   // 1 to 63 (bit 0 unused)
    uint64_t High = 0;  // 64 to 127
    static constexpr int32_t Most = 127;
    static bool Holds(int32_t n) { return n >= 1 && n <= Most; }
    void Add(int32_t n)
    {
        if (n < 64)
            Low |= uint64_t{1} << n;
        else
            High |= uint64_t{1} << (n - 64);
    }
    int Shared(const TNumberBits &other) const { return Count(Low & other.Low) + Count(High & other.High); }

private:
    // The bits set, without branches (std::popcount calls the library where the build does
    // not assume a popcount instruction).
    static int Count(uint64_t x)
    {
        x -= (x >> 1) & 0x5555555555555555u;
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        return static_cast<int>((x * 0x0101010101010101u) >> 56);
    }
};

// Three shared main numbers or more make a win.
constexpr int WinningMatches = 3;

// Checks the guesses in list order. For every winning draw, in row and draw order,
// OnWin runs (row from 0, the draw, its matches); after a row's draws OnRowDone runs
// with its win count. A Draw, Wks or number text that is no whole number raises
// EConvertError there, after the earlier rows' OnRowDone. Returns the total of wins.
// Stopped, asked after each OnWin, ends the check at once when it says so (no more
// OnWin or OnRowDone).
struct TCheckEvents {
    std::function<void(int row, int draw, int matches)> OnWin;
    std::function<void(int row, int wins)> OnRowDone;
    std::function<bool()> Stopped;
};
int CheckGuesses(const std::vector<TGuessRow> &guesses, const TIntegerGrid &results, TGuessPlaces places,
                 const TCheckEvents &events);
