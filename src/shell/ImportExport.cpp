#include "shell/ImportExport.h"

#include "controls/Rptgrid.h"
#include "data/csv_export.h"
#include "data/csv_import.h"
#include "data/results_file.h"
#include "platform/Dialogs.h"
#include "platform/GraphicControl.h"
#include "base/IniFile.h"
#include "platform/ModalDialogs.h"
#include "platform/StringGrid.h"
#include "shell/ColumnMapping.h"
#include "shell/ImportPreview.h"
#include "shell/Mdi.h"
#include "views/Numbers.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace {

QWidget *DialogParent()
{
    return frm_mdi;
}

// Shares of the whole import's progress (0 to 1000) by stage, as a 16 MB file spends its
// time (release build: parse 0.4 s, detect 5 ms, rows 2.1 s, comparison 10 ms).
constexpr int ReadFileEnd = 10;
constexpr int ParseEnd = 160;
constexpr int DetectEnd = 165;
constexpr int RowsEnd = 995;
constexpr int ProgressEnd = 1000;

// Raised through the reading by the progress of a cancelled import, to stop it.
struct TImportCancelled {};

// A stage's view of its promise: progress within its share of the whole, and the cancel.
class TStageProgress {
public:
    template <class T>
    explicit TStageProgress(QPromise<T> &promise)
        : cancelled_([&promise] { return promise.isCanceled(); }), tell_([&promise](int v) { promise.setProgressValue(v); })
    {
    }

    // Tells done of total within from..to; raises TImportCancelled once the import is cancelled.
    void Tell(int from, int to, qint64 done, qint64 total) const
    {
        if (cancelled_())
            throw TImportCancelled{};
        tell_(from + static_cast<int>(total > 0 ? std::clamp<qint64>(done, 0, total) * (to - from) / total : to - from));
    }
    TCsvProgress Part(int from, int to) const
    {
        return [this, from, to](qint64 done, qint64 total) { Tell(from, to, done, total); };
    }

private:
    std::function<bool()> cancelled_;
    std::function<void(int)> tell_;
};

// Runs work(progress) on the thread pool. Whatever it raises comes back in the result's Error;
// a cancelled stage gives no result. The work holds its own data: the interface thread may
// leave the stage (cancelled, or the program closing) before it ends.
template <class T, class Work>
QFuture<T> RunStage(Work work)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->setProgressRange(0, ProgressEnd);
    promise->start();
    QFuture<T> future = promise->future();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        const TStageProgress progress(*promise);
        try {
            T result = work(progress);
            promise->addResult(std::move(result));
        } catch (const TImportCancelled &) {
        } catch (...) {
            T failed;
            failed.Error = std::current_exception();
            promise->addResult(std::move(failed));
        }
        promise->finish();
    });
    return future;
}

// The first stage: the file read, parsed and its columns guessed.
struct TParsed {
    std::exception_ptr Error;
    bool Unreadable = false;                 // the file could not be read at all
    std::shared_ptr<const TCsvTable> Table;
    TColumnGuess Guess;
};

// The second stage: the rows read as draws and compared with those held.
struct TChecked {
    std::exception_ptr Error;
    TImportPlan Plan;
};

// The numbers of the held draws as the list shows them, copied on the interface thread so
// the worker compares with them and not with the live grid.
class THeldDraws final : public TCellSource {
public:
    THeldDraws(const TCellSource &grid, int heldDraws, int perDraw)
        : rows_(std::max(0, std::min(heldDraws, grid.RowCount()))), perDraw_(perDraw)
    {
        const size_t n = static_cast<size_t>(rows_) * static_cast<size_t>(perDraw_);
        cells_.reserve(n);
        numbers_.reserve(n);
        plain_.reserve(n);
        for (int r = 0; r < rows_; ++r)
            for (int j = 0; j < perDraw_; ++j) {
                cells_.push_back(grid.CellText(j + 2, r));
                uint32_t v = 0;
                plain_.push_back(PlainNumber(cells_.back(), v));
                numbers_.push_back(v);
            }
    }
    int RowCount() const override { return rows_; }
    QString CellText(int column, int row) const override
    {
        const int j = column - 2;
        if (row < 0 || row >= rows_ || j < 0 || j >= perDraw_)
            return QString();
        return cells_[static_cast<size_t>(row) * static_cast<size_t>(perDraw_) + static_cast<size_t>(j)];
    }
    // Read here, while the file is read, rather than by the comparison.
    bool CellNumber(int column, int row, uint32_t &value) const override
    {
        const int j = column - 2;
        if (row < 0 || row >= rows_ || j < 0 || j >= perDraw_)
            return false;
        const size_t at = static_cast<size_t>(row) * static_cast<size_t>(perDraw_) + static_cast<size_t>(j);
        value = numbers_[at];
        return plain_[at] != 0;
    }

private:
    int rows_;
    int perDraw_;
    std::vector<QString> cells_;
    std::vector<uint32_t> numbers_;   // each cell's plain number, where plain_ says it is one
    std::vector<char> plain_;
};

// Waits for the import's stages with the window answering, and shows their progress in a
// bar (for an import that takes more than about a second; none for the usual files) whose
// Cancel leaves the stage.
class TImportProgress {
    // Why a wait's loop ends (the application's own end gives 0 or -1).
    enum { Show = 1, Finished, Cancelled };

public:
    ~TImportProgress() { Close(); }

    // The stage's result; none when the user cancelled or the program is closing, the stage
    // then told to stop and left to end on its own.
    template <class T>
    std::optional<T> Wait(QFuture<T> future)
    {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QTimer tick;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, [&loop] { loop.exit(Finished); });
        QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, &loop, [this](int value) {
            value_ = std::max(value_, value);
            if (dialog_)
                dialog_->setValue(value_);
        });
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (!dialog_ && Due())
                loop.exit(Show);
        });
        watcher.setFuture(future);
        stageClock_.start();
        stageFrom_ = value_;
        loop_ = &loop;
        tick.start(50);
        while (!future.isFinished()) {
            if (!dialog_ && (shownBefore_ || Due()))
                ShowDialog();
            const bool shown = dialog_ && dialog_->isVisible();
            // Until the bar shows, clicks and keys wait: the bar's window takes them once it is up.
            const int why = loop.exec(shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
            if (why == Finished)
                break;
            if (why != Show) {
                // Cancelled, or the application's loops told to end: the program is closing.
                loop_ = nullptr;
                future.cancel();
                return std::nullopt;
            }
        }
        loop_ = nullptr;
        if (future.isCanceled() || future.resultCount() == 0)
            return std::nullopt;
        return future.takeResult();
    }

    // Out of the way while another window asks a question; back at the next stage.
    void Pause()
    {
        if (dialog_) {
            shownBefore_ = true;
            Close();
        }
    }

    void Close()
    {
        if (dialog_) {
            QObject::disconnect(dialog_, nullptr, nullptr, nullptr);
            delete dialog_.data();
        }
    }

private:
    // Due to show: the stage has run 200 ms and looks like taking more than a second, or has run half a second.
    bool Due() const
    {
        const qint64 elapsed = stageClock_.elapsed();
        const int done = value_ - stageFrom_;
        const int left = ProgressEnd - stageFrom_;
        return elapsed > 500 || (elapsed > 200 && (done <= 0 || elapsed * left / done > 1000));
    }

    void ShowDialog()
    {
        auto *dialog = new QProgressDialog(QStringLiteral("Reading draws..."), QStringLiteral("Cancel"), 0, ProgressEnd, DialogParent());
        dialog_ = dialog;
        dialog->setWindowTitle(QStringLiteral("Import Draws"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setAutoReset(false);
        dialog->setAutoClose(false);
        dialog->setMinimumDuration(0);
        auto cancel = [this] {
            if (loop_)
                loop_->exit(Cancelled);
        };
        QObject::connect(dialog, &QProgressDialog::canceled, dialog, cancel);
        QObject::connect(dialog, &QDialog::rejected, dialog, cancel);
        PrepareModalWindow(dialog);
        dialog->show();
        dialog->setValue(value_);
    }

    QPointer<QProgressDialog> dialog_;
    QEventLoop *loop_ = nullptr;
    QElapsedTimer stageClock_;
    int stageFrom_ = 0;
    int value_ = 0;
    bool shownBefore_ = false;
};

// Raises again what a stage raised; a file the reader refuses gets its message (begun in
// lower case after the file's name) and true.
bool Refused(const std::exception_ptr &error, const QString &shortName)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const ECsvError &e) {
        QString why = e.Message();
        if (!why.isEmpty())
            why[0] = why[0].toLower();
        ShowMessage(QStringLiteral("Cannot import %1: %2").arg(shortName, why));
    }
    return true;
}

// Frees a table on the thread pool: the millions of fields of a big file take a while.
void FreeElsewhere(std::shared_ptr<const TCsvTable> &&table)
{
    QThreadPool::globalInstance()->start([table = std::move(table)]() mutable { table.reset(); });
}

} // namespace

// The file is read and checked on a worker thread, in two stages around the question of
// the columns, which is asked here; the merge happens here too, on the interface thread.
void ImportDraws()
{
    const QString name = ModalDialogs().OpenFileName(QStringLiteral("Import Draws"),
                                                     QStringLiteral("CSV and text files (*.csv *.txt *.tsv);;All files (*)"));
    if (name.isEmpty())
        return;
    ShowChildWindow(frm_numbers);
    if (frm_numbers->Editing()) {
        ShowMessage(QStringLiteral("Accept or cancel the draw being edited in the Drawn Numbers window before importing"));
        return;
    }
    const QString shortName = QFileInfo(name).fileName();
    auto refuse = [&](const QString &why) { ShowMessage(QStringLiteral("Cannot import %1: %2").arg(shortName, why)); };
    const QFileInfo info(name);
    if (info.isFile() && info.size() > MaxCsvFileSize) {
        refuse(QStringLiteral("the file is larger than %1 MB: it is not a list of draws.").arg(MaxCsvFileSize / (1024 * 1024)));
        return;
    }
    // The worker reads for a copy of the current game, and dates in this thread's format,
    // from a copy of its own.
    const auto game = std::make_shared<const TImportGame>(CurrentImportGame());
    const int values = game->Shape.Values();
    const ShortDatePattern dates = CurrentShortDatePattern();
    TImportProgress progress;

    QFuture<TParsed> parsing = RunStage<TParsed>([name, game, dates](const TStageProgress &p) {
        const TThreadDatePattern pattern(dates);
        TParsed out;
        QByteArray bytes;
        if (ReadWholeFile(name, bytes) != ReadOutcome::Read) {
            out.Unreadable = true;
            return out;
        }
        p.Tell(0, ReadFileEnd, 1, 1);
        auto table = std::make_shared<TCsvTable>(ReadCsvForImport(bytes, p.Part(ReadFileEnd, ParseEnd)));
        bytes = QByteArray();
        out.Guess = DetectColumns(*table, *game);
        out.Table = std::move(table);
        p.Tell(ParseEnd, DetectEnd, 1, 1);
        return out;
    });
    // The held draws are copied while the file is read: nothing can change them until the
    // import is done, the windows taking no input meanwhile and the questions modal.
    auto held = std::make_shared<const THeldDraws>(*frm_numbers->grid_numbers, frm_numbers->DrawCount(), values);
    std::optional<TParsed> parsed = progress.Wait(std::move(parsing));
    if (!parsed || !frm_numbers)
        return;
    if (parsed->Unreadable) {
        ShowMessage(FormatMessage(QStringLiteral("Unable to read %s"), info.absoluteFilePath()));
        return;
    }
    if (Refused(parsed->Error, shortName))
        return;
    std::shared_ptr<const TCsvTable> table = std::move(parsed->Table);
    TCsvColumns columns = parsed->Guess.Columns;
    if (!parsed->Guess.Certain) {
        progress.Pause();
        TColumnMapping mapping(*table, parsed->Guess.Columns, *game, DialogParent());
        if (ModalDialogs().Execute(mapping) != QDialog::Accepted || !frm_numbers) {
            FreeElsewhere(std::move(table));
            return;
        }
        columns = mapping.Columns();
    }
    parsed.reset();

    std::optional<TChecked> checked = progress.Wait(RunStage<TChecked>(
        [table = std::move(table), held = std::move(held), columns, game, dates](const TStageProgress &p) mutable {
            const TThreadDatePattern pattern(dates);
            TChecked out;
            {
                TCsvDraws draws = ReadDraws(*table, columns, *game, p.Part(DetectEnd, RowsEnd));
                const QStringList ignored = game->Default ? QStringList() : IgnoredColumns(*table, columns);
                // The rows are freed beside the comparison, not on the interface thread: a big file has millions of fields.
                FreeElsewhere(std::move(table));
                out.Plan = ClassifyDraws(std::move(draws), *held, held->RowCount(), *game);
                out.Plan.Ignored = ignored;
            }
            p.Tell(RowsEnd, ProgressEnd, 1, 1);
            return out;
        }));
    progress.Close();
    if (!checked || !frm_numbers)
        return;
    if (Refused(checked->Error, shortName))
        return;
    TImportPreview preview(std::move(checked->Plan), name, DialogParent());
    if (ModalDialogs().Execute(preview) != QDialog::Accepted || !frm_numbers)
        return;
    frm_numbers->MergeDraws(preview.DrawsToWrite());
    frm_numbers->BringToFront();
}

void ExportTable(const TExportTable &tableGiven, const QString &title)
{
    if (tableGiven.Empty())
        return;
    TExportTable table = tableGiven;
    // Another game's Drawn Numbers have a column for each place of its line, the extras
    // headed by their names.
    if (!IsDefaultGame() && frm_numbers && table.Cells == frm_numbers->ExportTable().Cells)
        table.Titles = DrawListTitles(CurrentGame(), LineShape());
    const QString name = ModalDialogs().SaveFileName(QStringLiteral("Export"), title + QStringLiteral(".csv"),
                                                     QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (name.isEmpty())
        return;
    WriteWholeFile(name, FormatCsv(table.Titles, *table.Cells, table.FirstRow, table.RowCount));
}

void SavePicture(TGraphicControl &chart, const QString &title)
{
    const QString name = ModalDialogs().SaveFileName(QStringLiteral("Save Picture"), title + QStringLiteral(".png"),
                                                     QStringLiteral("PNG pictures (*.png);;All files (*)"));
    if (name.isEmpty())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    // The chart alone, without what follows the mouse over it on screen.
    auto *own = dynamic_cast<IChartPicture *>(&chart);
    const QImage &picture = own ? own->ChartPicture() : chart.Picture();
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        throw Exception(FormatMessage(QStringLiteral("Unable to write to %s"), QFileInfo(name).absoluteFilePath()));
    WriteWholeFile(name, png);
}
