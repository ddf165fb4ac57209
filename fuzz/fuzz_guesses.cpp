// Arbitrary bytes as GUESSES.INI, through loading, framing, checking and a save:
// nothing may crash, and a save must read back to the same guesses and kept values.
#include "data/guesses.h"
#include "base/Convert.h"
#include "base/Exception.h"
#include "base/IniFile.h"

#include <QLocale>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A few held draws, with a bonus in each and a gap (draw 3 unwritten).
const TIntegerGrid &Results()
{
    static TIntegerGrid results;
    static bool filled = false;
    if (!filled) {
        filled = true;
        for (int d : {1, 2, 4, 5, 200})
            for (int j = 1; j <= 7; ++j)
                results.SetValue(static_cast<uint16_t>(d), static_cast<uint16_t>(j), static_cast<int16_t>((d * 7 + j * 5) % 49 + 1));
    }
    return results;
}

bool Same(const TStoredGuesses &a, const TStoredGuesses &b)
{
    if (a.Guesses.size() != b.Guesses.size() || a.Kept != b.Kept)
        return false;
    for (size_t i = 0; i < a.Guesses.size(); ++i)
        // The INI class trims a value's ends (a date typed with a leading tab loses it).
        if (GuessValue(a.Guesses[i]).trimmed() != GuessValue(b.Guesses[i]).trimmed() || a.Guesses[i].Draw != b.Guesses[i].Draw)
            return false;
    return true;
}

void Exercise(const QByteArray &bytes, int perDraw)
{
    TIniFile ini(QStringLiteral("/nonexistent/GUESSES.INI"));
    ini.LoadFromBytes(bytes);
    const TStoredGuesses stored = ReadGuesses(ini, perDraw);
    const TIntegerGrid &results = Results();

    for (const TGuessRow &g : stored.Guesses) {
        if (static_cast<int>(g.Numbers.size()) != perDraw - 1)
            std::abort();
        int32_t first = 0, count = 0, number = 0;
        if (TryStrToInt(g.Draw.left(g.Draw.indexOf(QLatin1Char(' '))), first) && TryStrToInt(g.Wks, count))
            for (const QString &n : g.Numbers)
                if (GuessNumber(n, number))
                    NumberCameUp(results, perDraw, first, count, number);
    }
    TCheckEvents events;
    int rows = 0;
    events.OnWin = [&](int row, int draw, int matches) {
        if (row != rows || draw < 1 || draw > results.RowCount() || matches < WinningMatches || matches > perDraw - 1)
            std::abort();
    };
    events.OnRowDone = [&](int row, int) {
        if (row != rows++)
            std::abort();
    };
    try {
        CheckGuesses(stored.Guesses, results, perDraw, events);
    } catch (const EConvertError &) {
    }

    // Save the list and what was kept, then read it back.
    std::vector<QString> values;
    for (const TGuessRow &g : stored.Guesses)
        values.push_back(GuessValue(g));
    values.insert(values.end(), stored.Kept.begin(), stored.Kept.end());
    TIniFile copy(QStringLiteral("/nonexistent/GUESSES.INI"));
    copy.LoadFromBytes(bytes);
    WriteGuesses(copy, values);
    TIniFile again(QStringLiteral("/nonexistent/GUESSES.INI"));
    again.LoadFromBytes(copy.ToBytes());
    if (!Same(ReadGuesses(again, perDraw), stored))
        std::abort();

    // The window's Save: the list unchanged, then with its first guess deleted and a new
    // one after the last. Both read back as that list and the same kept values, and a
    // second save of what was read changes no byte.
    std::vector<int> origins;
    for (size_t i = 0; i < stored.Guesses.size(); ++i)
        origins.push_back(static_cast<int>(i));
    for (int round = 0; round < 2; ++round) {
        std::vector<TGuessRow> rows = stored.Guesses;
        std::vector<int> from = origins;
        if (round == 1) {
            if (!rows.empty()) {
                rows.erase(rows.begin());
                from.erase(from.begin());
            }
            TGuessRow added{QStringLiteral("19/11/1994"), QStringLiteral("2"), DrawText(1), {}};
            for (int i = 1; i < perDraw; ++i)
                added.Numbers.push_back(QString::number(i));
            rows.push_back(added);
            from.push_back(-1);
        }
        TIniFile saved(QStringLiteral("/nonexistent/GUESSES.INI"));
        saved.LoadFromBytes(bytes);
        WriteGuessList(saved, stored, rows, from);
        const QByteArray first = saved.ToBytes();
        TIniFile reread(QStringLiteral("/nonexistent/GUESSES.INI"));
        reread.LoadFromBytes(first);
        const TStoredGuesses back = ReadGuesses(reread, perDraw);
        TStoredGuesses want;
        want.Guesses = rows;
        want.Kept = stored.Kept;
        if (!Same(back, want))
            std::abort();
        std::vector<int> all;
        for (size_t i = 0; i < back.Guesses.size(); ++i)
            all.push_back(static_cast<int>(i));
        WriteGuessList(reread, back, back.Guesses, all);
        if (reread.ToBytes() != first)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    SetShortDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Exercise(bytes, 7);
    Exercise(bytes, 4);
    return 0;
}
