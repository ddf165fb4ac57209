#include "data/check_report.h"

#include "data/current_game.h"
#include "data/game_presets.h"

#include <QLocale>
#include <algorithm>
#include <array>

namespace {

int EraIndex(const TGame &game, int draw)
{
    const QList<int> firsts = EraFirstDraws();
    qsizetype i = std::min(firsts.size(), game.Eras.size()) - 1;
    while (i > 0 && firsts[i] > draw)
        --i;
    return static_cast<int>(std::max<qsizetype>(i, 0));
}

int CountIn(const std::vector<int> &numbers, const int16_t *cells, int count)
{
    int matched = 0;
    for (int n : numbers)
        for (int j = 0; j < count; ++j)
            if (cells[j] == n && n > 0) {
                ++matched;
                break;
            }
    return matched;
}

QString DateText(int draw)
{
    return CurrentCalendar().DateOfDraw(draw).toString(QStringLiteral("dd/MM/yyyy"));
}

QString Thousands(double n) { return QLocale(QLocale::English).toString(n, 'f', n < 100 ? 1 : 0); }

} // namespace

namespace {

// What a held draw gives every line played for it: its era and its values in the places
// of the current line shape, the main numbers, bonus balls and extra numbers of its era as
// bits (values 1 to 127; a line with other numbers counts its matches from the cells).
struct TDrawFacts {
    int Draw = 0;
    int EraIndex = 0;
    const TEra *Era = nullptr;
    const int16_t *Cells = nullptr;
    TNumberBits Main, Bonus, Extras;
};

// A line's numbers as bits, where bits count its matches exactly as CountIn does: every
// number from 1 to 127 and none twice.
struct TLineBits {
    bool Exact = false;
    TNumberBits Numbers, Extras;
};

bool ToBits(const std::vector<int> &numbers, TNumberBits &bits)
{
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (!TNumberBits::Holds(n) || std::find(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(i), n) !=
                                          numbers.begin() + static_cast<std::ptrdiff_t>(i))
            return false;
        bits.Add(n);
    }
    return true;
}

TLineBits LineBits(const TPlayedLine &line)
{
    TLineBits bits;
    bits.Exact = ToBits(line.Numbers, bits.Numbers) && ToBits(line.Extras, bits.Extras);
    return bits;
}

// What a line matches of a draw, in the places of the line shape.
struct TMatched {
    int Main = 0, Bonus = 0, Extras = 0;
};
TMatched MatchedByCells(const TPlayedLine &line, const TDrawFacts &f, const TLineShape &shape)
{
    TMatched m;
    const TEra &era = *f.Era;
    m.Main = CountIn(line.Numbers, f.Cells, std::min(era.Main, shape.Main));
    m.Bonus = CountIn(line.Numbers, f.Cells + shape.Main, std::min(era.Bonus, shape.Bonus));
    m.Extras = line.Extras.empty() ? 0 : CountIn(line.Extras, f.Cells + shape.Balls(), int(era.Extras.size()));
    return m;
}

// Run for every line-draw: the bits' count kept in the loop.
[[gnu::always_inline]] inline TMatched Matched(const TPlayedLine &line, const TLineBits &bits, const TDrawFacts &f,
                                               const TLineShape &shape)
{
    if (!bits.Exact)
        return MatchedByCells(line, f, shape);
    return {bits.Numbers.Shared(f.Main), bits.Numbers.Shared(f.Bonus), line.Extras.empty() ? 0 : bits.Extras.Shared(f.Extras)};
}

// Runs look(line, facts) for every held draw of the span each line was played for; each
// draw is read once however many lines play it.
template <class Look>
void ForEachLineDraw(const std::vector<TPlayedLine> &lines, const TIntegerGrid &results, const TGame &game,
                     const TDrawSpan &span, Look look)
{
    const TLineShape shape = LineShape();
    const auto values = static_cast<size_t>(std::max(shape.Values(), 1));
    const bool isDefault = IsDefaultGame();
    const auto firstOf = [&](const TPlayedLine &line) { return std::max({line.FirstDraw, span.First, 1}); };
    const auto lastOf = [&](const TPlayedLine &line) {
        return std::min({line.FirstDraw + line.Draws - 1, span.Final, int(results.RowCount())});
    };
    int low = 0, high = -1;
    for (const TPlayedLine &line : lines)
        if (firstOf(line) <= lastOf(line)) {
            low = high < low ? firstOf(line) : std::min(low, firstOf(line));
            high = std::max(high, lastOf(line));
        }
    if (high < low)
        return;
    // Draws low to high: their cells, and their facts where they hold a ball.
    const auto count = static_cast<size_t>(high - low + 1);
    std::vector<int16_t> cells(count * values);
    std::vector<TDrawFacts> facts(count);
    for (int d = low; d <= high; ++d) {
        const auto i = static_cast<size_t>(d - low);
        int16_t *c = cells.data() + i * values;
        results.GetValues(static_cast<uint16_t>(d), c, static_cast<uint16_t>(values));
        if (std::all_of(c, c + shape.Balls(), [](int16_t v) { return v == 0; }))
            continue;
        TDrawFacts &f = facts[i];
        f.Draw = d;
        f.EraIndex = isDefault ? 0 : EraIndex(game, d);
        f.Era = isDefault ? &EraOfDrawNumber(d) : &game.Eras[f.EraIndex];
        f.Cells = c;
        const auto add = [](TNumberBits &bits, const int16_t *from, int n) {
            for (int j = 0; j < n; ++j)
                if (TNumberBits::Holds(from[j]))
                    bits.Add(from[j]);
        };
        add(f.Main, c, std::min(f.Era->Main, shape.Main));
        add(f.Bonus, c + shape.Main, std::min(f.Era->Bonus, shape.Bonus));
        add(f.Extras, c + shape.Balls(), int(f.Era->Extras.size()));
    }
    for (size_t l = 0; l < lines.size(); ++l) {
        const TDrawFacts *f = facts.data() + (firstOf(lines[l]) - low);
        const TDrawFacts *end = facts.data() + (lastOf(lines[l]) - low + 1);
        for (; f < end; ++f)
            if (f->Era)
                look(l, *f);
    }
}

TGame TiersGame(const TGame &game) { return IsDefaultGame() ? DefaultGame() : game; }

// The tiers of each era of the game, each list built once per report rather than once a
// line-draw (building one compares the game's name with every preset's), and for every count
// of main, bonus and extra matches the first of them it wins.
class TEraTiers {
public:
    static constexpr int Counts = MostBallsDrawn + 1;
    explicit TEraTiers(const TGame &game) : game_(game) {}
    const QList<TPrizeTier> &Of(int eraIndex) { return Built(eraIndex).Tiers; }
    // The index in Of(eraIndex) of the first tier the matches win; -1 for none.
    int Won(int eraIndex, int main, int bonus, int extras)
    {
        const TBuilt &b = Built(eraIndex);
        if (main >= 0 && main < Counts && bonus >= 0 && bonus < Counts && extras >= 0 && extras < Counts)
            return b.First[static_cast<size_t>((main * Counts + bonus) * Counts + extras)];
        return FirstHolding(b.Tiers, main, bonus, extras);
    }

private:
    struct TBuilt {
        bool Done = false;
        QList<TPrizeTier> Tiers;
        std::vector<int> First;
    };
    static int FirstHolding(const QList<TPrizeTier> &tiers, int main, int bonus, int extras)
    {
        for (qsizetype t = 0; t < tiers.size(); ++t)
            if (tiers[t].Holds(main, bonus, extras))
                return static_cast<int>(t);
        return -1;
    }
    const TBuilt &Built(int eraIndex)
    {
        const auto i = static_cast<size_t>(eraIndex);
        if (i < built_.size() && built_[i].Done)
            return built_[i];
        return Build(i);
    }
    const TBuilt &Build(size_t i)
    {
        if (i >= built_.size())
            built_.resize(i + 1);
        TBuilt &b = built_[i];
        {
            b.Tiers = PrizeTiers(game_, static_cast<int>(i));
            b.First.resize(static_cast<size_t>(Counts * Counts * Counts));
            for (int m = 0; m < Counts; ++m)
                for (int n = 0; n < Counts; ++n)
                    for (int x = 0; x < Counts; ++x)
                        b.First[static_cast<size_t>((m * Counts + n) * Counts + x)] = FirstHolding(b.Tiers, m, n, x);
            b.Done = true;
        }
        return b;
    }

    const TGame &game_;
    std::vector<TBuilt> built_;
};

} // namespace

TCheckReport CheckReport(const std::vector<TPlayedLine> &lines, const TIntegerGrid &results, const TGame &game,
                         const TDrawSpan &span)
{
    TCheckReport report;
    const TLineShape shape = LineShape();
    // Tiers as first met, with their odds, to order the totals best first.
    std::vector<std::pair<QString, double>> seen;
    std::vector<int> counts;
    report.BestOfLine.assign(lines.size(), -1);
    const TGame tiersGame = TiersGame(game);
    TEraTiers eraTiers(tiersGame);
    std::vector<TLineBits> lineBits;
    for (const TPlayedLine &line : lines)
        lineBits.push_back(LineBits(line));
    ForEachLineDraw(lines, results, game, span, [&](size_t l, const TDrawFacts &f) {
        const TPlayedLine &line = lines[l];
        const TLineBits &bits = lineBits[l];
        const TEra &era = *f.Era;
        ++report.DrawsChecked;
        const auto [main, bonus, extras] = Matched(line, bits, f, shape);
        const int won = eraTiers.Won(f.EraIndex, main, bonus, extras);
        if (won < 0)
            return;
        const TPrizeTier &tier = eraTiers.Of(f.EraIndex)[won];
        TCheckHit hit;
        hit.Line = static_cast<int>(l);
        hit.Draw = f.Draw;
        hit.Main = main;
        hit.Bonus = bonus;
        hit.Extras = extras;
        hit.Tier = tier.Name;
        hit.OneIn = TierOdds(era, tier).OneIn();
        if (hit.Tier.isEmpty())
            return;
        auto it = std::find_if(seen.begin(), seen.end(), [&](const auto &s) { return s.first == hit.Tier; });
        if (it == seen.end()) {
            seen.emplace_back(hit.Tier, hit.OneIn);
            counts.push_back(0);
            it = seen.end() - 1;
        }
        ++counts[static_cast<size_t>(it - seen.begin())];
        int &best = report.BestOfLine[l];
        if (best < 0 || hit.OneIn > report.Hits[static_cast<size_t>(best)].OneIn)
            best = static_cast<int>(report.Hits.size());
        report.Hits.push_back(hit);
    });
    std::vector<size_t> order(seen.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return seen[a].second > seen[b].second; });
    for (size_t i : order)
        report.PerTier.emplace_back(seen[i].first, counts[i]);
    return report;
}

double TierChance(const TEra &era, const TPrizeTier &tier, bool lineHasExtras)
{
    if (lineHasExtras || era.Extras.isEmpty()) {
        const TTierOdds odds = TierOdds(era, tier);
        return static_cast<double>(odds.Ways) / static_cast<double>(odds.Total);
    }
    // No extra number of the line matches: the tier's matches of none of them, on the main
    // numbers alone.
    TEra mainOnly = era;
    mainOnly.Extras.clear();
    TPrizeTier none{tier.Name, {}};
    for (TMatch m : tier.Matches)
        if (m.Extras <= 0) {
            m.Extras = -1;
            none.Matches << m;
        }
    const TTierOdds odds = TierOdds(mainOnly, none);
    return static_cast<double>(odds.Ways) / static_cast<double>(odds.Total);
}

std::vector<TTierExpectation> TierExpectations(const std::vector<TPlayedLine> &lines, const TIntegerGrid &results,
                                               const TGame &game, const TDrawSpan &span)
{
    std::vector<TTierExpectation> out;
    const TGame tiersGame = TiersGame(game);
    const int newest = IsDefaultGame() ? 0 : static_cast<int>(game.Eras.size()) - 1;
    if (newest < 0)
        return out;
    const TEra &newestEra = IsDefaultGame() ? EraOfDrawNumber(1) : game.Eras[newest];
    for (const TPrizeTier &tier : PrizeTiers(tiersGame, newest))
        out.push_back({tier.Name, TierOdds(newestEra, tier).OneIn(), 0, 0.0});
    auto entry = [&](const QString &name) -> TTierExpectation & {
        auto it = std::find_if(out.begin(), out.end(), [&](const TTierExpectation &e) { return e.Tier == name; });
        if (it != out.end())
            return *it;
        out.push_back({name, 0.0, 0, 0.0});
        return out.back();
    };
    // Per era and kind of line (with extra numbers or without): each tier's entry in out and
    // its chance, worked out at the era's first line-draw of that kind. An era's draws share
    // one TEra, so its chances are the same in every draw.
    struct TEraChances {
        bool Known = false;
        std::vector<size_t> Entries;
        std::vector<double> Chances;
    };
    TEraTiers eraTiers(tiersGame);
    std::vector<std::array<TEraChances, 2>> chances;
    // The sums and the wins apart from out, in the same order of line-draws (as CheckReport
    // counts them): out grows as tiers are met.
    const TLineShape shape = LineShape();
    std::vector<TLineBits> lineBits;
    for (const TPlayedLine &line : lines)
        lineBits.push_back(LineBits(line));
    std::vector<double> sums(out.size(), 0.0);
    std::vector<int> wins(out.size(), 0);
    const TEraChances *last = nullptr;
    int lastEra = -1;
    bool lastExtras = false;
    ForEachLineDraw(lines, results, game, span, [&](size_t l, const TDrawFacts &f) {
        const int eraIndex = f.EraIndex;
        const bool withExtras = !lines[l].Extras.empty();
        if (!last || eraIndex != lastEra || withExtras != lastExtras) {
            if (static_cast<size_t>(eraIndex) >= chances.size())
                chances.resize(static_cast<size_t>(eraIndex) + 1);
            TEraChances &c = chances[static_cast<size_t>(eraIndex)][withExtras ? 1 : 0];
            if (!c.Known) {
                for (const TPrizeTier &tier : eraTiers.Of(eraIndex)) {
                    entry(tier.Name);
                    c.Entries.push_back(static_cast<size_t>(
                        std::find_if(out.begin(), out.end(), [&](const TTierExpectation &e) { return e.Tier == tier.Name; }) - out.begin()));
                    c.Chances.push_back(TierChance(*f.Era, tier, withExtras));
                }
                sums.resize(out.size(), 0.0);
                wins.resize(out.size(), 0);
                c.Known = true;
            }
            last = &c;
            lastEra = eraIndex;
            lastExtras = withExtras;
        }
        const size_t *entries = last->Entries.data();
        const double *add = last->Chances.data();
        for (size_t t = 0, n = last->Entries.size(); t < n; ++t)
            sums[entries[t]] += add[t];
        const auto [main, bonus, extras] = Matched(lines[l], lineBits[l], f, shape);
        if (const int won = eraTiers.Won(eraIndex, main, bonus, extras);
            won >= 0 && !eraTiers.Of(eraIndex)[won].Name.isEmpty())
            ++wins[entries[won]];
    });
    for (size_t i = 0; i < sums.size(); ++i) {
        out[i].Expected += sums[i];
        out[i].Hits = wins[i];
    }
    return out;
}

QString OneInText(double oneIn)
{
    return oneIn <= 0 ? QStringLiteral("no line wins") : QStringLiteral("1 in ") + Thousands(oneIn);
}

bool PlayedLineOfGuess(const TGuessRow &guess, const QString &label, int count, int highest, TPlayedLine &line,
                       QString &problem)
{
    line = TPlayedLine{label, {}, {}, 1, 1};
    int32_t first = 0, weeks = 0;
    if (!TryFirstDrawOf(guess.Draw, first) || first < 1) {
        problem = QStringLiteral("%1 is left out: its draw \"%2\" is no draw number.").arg(label, guess.Draw);
        return false;
    }
    if (!GuessNumber(guess.Wks, weeks) || weeks < 1) {
        problem = QStringLiteral("%1 is left out: its Wks \"%2\" is no count of draws.").arg(label, guess.Wks);
        return false;
    }
    line.FirstDraw = first;
    line.Draws = weeks;
    for (const QString &text : guess.Numbers) {
        int32_t n = 0;
        if (!GuessNumber(text, n) || n < 1 || n > highest) {
            problem = QStringLiteral("%1 is left out: \"%2\" is no number from 1 to %3.").arg(label, text).arg(highest);
            return false;
        }
        if (std::find(line.Numbers.begin(), line.Numbers.end(), n) != line.Numbers.end()) {
            problem = QStringLiteral("%1 is left out: it holds %2 twice.").arg(label).arg(n);
            return false;
        }
        line.Numbers.push_back(n);
    }
    if (static_cast<int>(line.Numbers.size()) != count) {
        problem = QStringLiteral("%1 is left out: it holds %2 numbers, not %3.").arg(label).arg(line.Numbers.size()).arg(count);
        return false;
    }
    problem.clear();
    return true;
}

QStringList TCheckReport::Lines() const
{
    QStringList out;
    if (Hits.empty()) {
        out << QStringLiteral("No line won a prize in the %1 %2 checked.")
                   .arg(DrawsChecked)
                   .arg(DrawsChecked == 1 ? QStringLiteral("draw") : QStringLiteral("draws"));
        return out;
    }
    for (const auto &[tier, count] : PerTier)
        out << QStringLiteral("%1: %2 %3").arg(tier).arg(count).arg(count == 1 ? QStringLiteral("win") : QStringLiteral("wins"));
    const auto best = std::max_element(Hits.begin(), Hits.end(), [](const TCheckHit &a, const TCheckHit &b) { return a.OneIn < b.OneIn; });
    out << QStringLiteral("Best result: %1 in draw %2 (%3), a chance of 1 in %4.")
               .arg(best->Tier)
               .arg(best->Draw)
               .arg(DateText(best->Draw), Thousands(best->OneIn));
    return out;
}

QStringList CheckReportCsv(const std::vector<TPlayedLine> &lines, const TCheckReport &report)
{
    QStringList rows{QStringLiteral("Line,Draw,Date,Main,Bonus,Extras,Tier")};
    for (const TCheckHit &h : report.Hits) {
        QString label = lines[static_cast<size_t>(h.Line)].Label;
        if (label.contains(QLatin1Char(',')) || label.contains(QLatin1Char('"')))
            label = QLatin1Char('"') + label.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        rows << QStringLiteral("%1,%2,%3,%4,%5,%6,%7").arg(label).arg(h.Draw).arg(DateText(h.Draw)).arg(h.Main).arg(h.Bonus).arg(h.Extras).arg(h.Tier);
    }
    return rows;
}
