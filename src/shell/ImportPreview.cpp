/*
 * Shows an import plan in a dialog and lets the user settle its conflicts before anything is
 * written. The constructor moves the plan into the dialog and builds the lists over it: a list is
 * a table model holding a function that forms a cell's text from the plan on request. The ticks of
 * the conflicts live in a vector kept by the dialog, which the model changes through setData; the
 * model's dataChanged signal then decides whether Import can be pressed. DrawsToWrite joins the
 * new draws with the conflicts taken, and has to be read before the dialog goes.
 */
#include "shell/ImportPreview.h"

#include "data/current_game.h"
#include "data/draw_calendar.h"
#include "base/Convert.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QAbstractTableModel>
#include <QTableView>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

} // namespace

// The texts of a list, formed when shown, with a column of ticks where asked: a file of a few hundred thousand
// rejected rows gives its preview at once.
class TTextRows : public QAbstractTableModel {
public:
    // The text function is kept and called later, whenever a view asks for a cell, so whatever it
    // refers to must live as long as the view does. The row count is fixed here; no row comes or
    // goes afterwards, so the model needs no insert or reset signals.
    TTextRows(QStringList titles, int rows, std::function<QString(int row, int column)> text, QObject *parent)
        : QAbstractTableModel(parent), titles_(std::move(titles)), rows_(rows), text_(std::move(text))
    {
    }
    // A cell of a table has no rows beneath it, so a valid parent gives 0; the column count
    // follows the same rule.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(titles_.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // The tick is answered before the other roles are turned away. The display text of a tick
        // cell still comes from text_, so such a cell shows a box and a text.
        if (role == Qt::CheckStateRole && index.column() == checkColumn_ && checks_)
            return Check(index);
        if (role != Qt::DisplayRole)
            return {};
        return text_(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= titles_.size())
            return {};
        return titles_[section];
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Cells are enabled but cannot be selected. ItemIsUserCheckable lets the view's delegate
        // turn a click on the box into a call of setData.
        return index.column() == checkColumn_ ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled;
    }

    // The column whose cells are ticks, kept in `checks` (one a row).
    void SetChecks(int column, std::vector<char> *checks)
    {
        // The vector stays the caller's. It must outlive the view's use of this model and be as
        // long as the row count, since Check and setData index it by row.
        checkColumn_ = column;
        checks_ = checks;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || index.column() != checkColumn_ || !checks_)
            return false;
        // The tick is stored as 1 or 0. A cell that already holds the value sends no signal, so
        // taking all when some are ticked reports the others alone. The result is true either way,
        // as the cell then holds what was asked for.
        const char on = value.toInt() == Qt::Checked;
        char &cell = (*checks_)[static_cast<size_t>(index.row())];
        if (cell != on) {
            cell = on;
            emit dataChanged(index, index, {Qt::CheckStateRole});
        }
        return true;
    }

private:
    QVariant Check(const QModelIndex &index) const
    {
        return (*checks_)[static_cast<size_t>(index.row())] ? Qt::Checked : Qt::Unchecked;
    }

    QStringList titles_;
    int rows_;
    std::function<QString(int, int)> text_;
    // No column has the index -1, so a list for which SetChecks is not called has no tick column.
    int checkColumn_ = -1;
    std::vector<char> *checks_ = nullptr;
};

namespace {

void SetUpTable(QTableView *t, const char *name)
{
    t->setObjectName(QString::fromLatin1(name));
    t->verticalHeader()->hide();
    // Editing is off, yet the ticks work: the delegate handles a click on a check box through the
    // model, without opening an editor.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    // Columns fit the rows in view: the texts of a column are alike, and a list of many
    // thousand rows is not measured whole.
    t->horizontalHeader()->setResizeContentsPrecision(50);
    // One height for all rows, from the font and 6 pixels more, spares the view measuring them one
    // by one.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
}

QTableView *MakeView(QWidget *parent, const char *name, TTextRows *rows)
{
    auto *t = new QTableView(parent);
    // Set up before the model comes: the rows' heights are set once, as the header makes them.
    SetUpTable(t, name);
    // A view does not own the model set on it; the model lives by the parent given when it was
    // made.
    t->setModel(rows);
    return t;
}

QString DateOf(int draw)
{
    // The draw is narrowed to 16 bits for the calendar, so it must fit in them.
    return DateToStr(DateOfDrawNumber(static_cast<int16_t>(draw)));
}

QString Count(size_t n, const char *one, const char *many)
{
    // Zero takes the plural: 0 gives "0 conflicts", 1 gives "1 conflict".
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

QString TImportPreview::NumbersText(const std::vector<int16_t> &numbers)
{
    QStringList main;
    // All but the last number are main numbers. The test adds 1 to i rather than taking 1 from the
    // size, which is unsigned and would wrap round for an empty list. A number on its own is shown
    // without a plus sign: {12} gives "12".
    for (size_t i = 0; i + 1 < numbers.size(); ++i)
        main << IntToStr(numbers[i]);
    if (numbers.empty())
        return QString();
    return main.isEmpty() ? IntToStr(numbers.back()) : main.join(QLatin1Char(' ')) + QStringLiteral(" + ") + IntToStr(numbers.back());
}

QString TImportPreview::NumbersText(const std::vector<int16_t> &numbers, int draw)
{
    if (IsDefaultGame())
        return NumbersText(numbers);
    // The places of a line are set by the game's shape, while the era says how many of them the
    // draw used. With 6 main places and an era of 5 main numbers, the sixth place is skipped and
    // the bonus is still read from place 6, counted from 0.
    const TLineShape shape = LineShape();
    const TEra &era = EraOfDrawNumber(draw);
    // A place beyond the end of the numbers reads as 0, so a short line is shown with zeros
    // instead of being read past its end.
    auto at = [&](int place) { return place < static_cast<int>(numbers.size()) ? numbers[static_cast<size_t>(place)] : int16_t(0); };
    QStringList main;
    for (int i = 0; i < shape.Main && i < era.Main; ++i)
        main << IntToStr(at(i));
    QStringList bonus;
    for (int j = 0; j < shape.Bonus && j < era.Bonus; ++j)
        bonus << IntToStr(at(shape.Main + j));
    QString text = main.join(QLatin1Char(' '));
    if (!bonus.isEmpty())
        text += QStringLiteral(" + ") + bonus.join(QLatin1Char(' '));
    // The extras follow all the balls of the shape, whether or not the era drew every ball, so
    // their places do not shift from era to era.
    for (int k = 0; k < shape.Extras && k < era.Extras.size(); ++k)
        text += QStringLiteral(", %1 %2").arg(era.Extras[k].Name).arg(at(shape.Balls() + k));
    return text;
}

TImportPreview::TImportPreview(TImportPlan planGiven, const QString &fileName, QWidget *parent)
    : QDialog(parent), plan_(std::move(planGiven))
{
    // Refers to the member, not to planGiven, which the move above has emptied.
    const TImportPlan &plan = plan_;
    setObjectName(QStringLiteral("ImportPreview"));
    setWindowTitle(QStringLiteral("Import Draws"));
    resize(640, 520);  // room for the conflicts' five columns
    auto *layout = new QVBoxLayout(this);

    lbl_summary = new QLabel(this);
    lbl_summary->setObjectName(QStringLiteral("lbl_summary"));
    lbl_summary->setWordWrap(true);
    // The counts go in through one arg call with several texts, which fills all places in a single
    // pass: a file name holding "%2" is shown as it is and is not taken for a place.
    if (plan.NoBonusColumn)
        lbl_summary->setText(QStringLiteral("%1: this file has no bonus ball column, so nothing is imported. "
                                            "A number drawn apart from the balls, such as a Superzahl or a Lucky Star, is no bonus ball.")
                                 .arg(QFileInfo(fileName).fileName()));
    else
        lbl_summary->setText(QStringLiteral("%1: %2, %3, %4, %5.")
                                 .arg(QFileInfo(fileName).fileName(), Count(plan.New.size(), "new draw", "new draws"),
                                      Count(plan.Identical.size(), "draw as held", "draws as held"),
                                      Count(plan.Conflicts.size(), "conflict", "conflicts"),
                                      Count(plan.Rejected.size(), "row rejected", "rows rejected")) +
                             (DrawsLeftMissing(plan).empty() ? QString() : QLatin1Char(' ') + DrawsLeftMissingText(plan)));
    layout->addWidget(lbl_summary);

    const auto rows = [](size_t n) { return static_cast<int>(n); };

    lbl_new = new QLabel(QStringLiteral("New draws, added to the list:"), this);
    lbl_new->setObjectName(QStringLiteral("lbl_new"));
    // The plan is kept whole by the dialog: the lists read it as they are shown.
    const auto drawTable = [&](const char *name, const std::vector<TImportedDraw> TImportPlan::*draws) {
        // The model's function captures this reference and so reads the vector inside plan_; it
        // stays valid after drawTable returns, for as long as plan_ keeps its contents.
        const std::vector<TImportedDraw> &list = plan_.*draws;
        auto *model = new TTextRows({QStringLiteral("Draw"), QStringLiteral("Date"), QStringLiteral("Numbers")}, rows(list.size()),
                                    [&list](int row, int column) {
                                        const TImportedDraw &d = list[static_cast<size_t>(row)];
                                        return column == 0 ? IntToStr(d.Draw) : column == 1 ? DateOf(d.Draw) : NumbersText(d.Numbers, d.Draw);
                                    },
                                    this);
        return MakeView(this, name, model);
    };
    grid_new = drawTable("grid_new", &TImportPlan::New);
    layout->addWidget(lbl_new);
    layout->addWidget(grid_new, 2);

    btn_identical = new QToolButton(this);
    btn_identical->setObjectName(QStringLiteral("btn_identical"));
    btn_identical->setText(plan.Identical.size() == 1 ? QStringLiteral("The draw the list holds as it is")
                                                      : QStringLiteral("The %1 draws the list holds as they are").arg(plan.Identical.size()));
    btn_identical->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btn_identical->setArrowType(Qt::RightArrow);
    btn_identical->setCheckable(true);
    btn_identical->setAutoRaise(true);
    grid_identical = drawTable("grid_identical", &TImportPlan::Identical);
    grid_identical->hide();
    connect(btn_identical, &QToolButton::toggled, this, [this](bool open) {
        btn_identical->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        // Its columns are fitted when it first opens: most previews never open it.
        if (open && !identicalFitted_) {
            identicalFitted_ = true;
            grid_identical->resizeColumnsToContents();
        }
        grid_identical->setVisible(open);
    });
    layout->addWidget(btn_identical, 0, Qt::AlignLeft);
    layout->addWidget(grid_identical, 1);

    lbl_conflicts = new QLabel(QStringLiteral("Conflicts: the list holds other numbers for these draws. Tick those to take from the file."), this);
    lbl_conflicts->setObjectName(QStringLiteral("lbl_conflicts"));
    lbl_conflicts->setWordWrap(true);
    take_.assign(plan_.Conflicts.size(), 0);   // the list's numbers are kept unless asked
    const std::vector<TDrawConflict> &conflicts = plan_.Conflicts;
    conflictRows_ = new TTextRows({QStringLiteral("Draw"), QStringLiteral("Date"), QStringLiteral("Held"), QStringLiteral("Imported"),
                                   QStringLiteral("Take imported")},
                                  rows(conflicts.size()),
                                  [&conflicts](int row, int column) {
                                      const TDrawConflict &c = conflicts[static_cast<size_t>(row)];
                                      switch (column) {
                                      case 0: return IntToStr(c.Imported.Draw);
                                      case 1: return DateOf(c.Imported.Draw);
                                      case 2: return NumbersText(c.Held, c.Imported.Draw);
                                      case 3: return NumbersText(c.Imported.Numbers, c.Imported.Draw);
                                      default: return QStringLiteral("take imported");
                                      }
                                  },
                                  this);
    // Column 4 is the last title above, and SetTakeImported uses the same index. take_ must
    // already have its full length here, as the model writes into it by row.
    conflictRows_->SetChecks(4, &take_);
    grid_conflicts = MakeView(this, "grid_conflicts", conflictRows_);
    btn_keep_all = new QPushButton(QStringLiteral("&Keep all held"), this);
    btn_keep_all->setObjectName(QStringLiteral("btn_keep_all"));
    btn_take_all = new QPushButton(QStringLiteral("&Take all imported"), this);
    btn_take_all->setObjectName(QStringLiteral("btn_take_all"));
    // Both buttons go through SetTakeImported, so the cells are redrawn and the Import button
    // follows as if the ticks had been clicked.
    connect(btn_keep_all, &QPushButton::clicked, this, [this] {
        for (size_t i = 0; i < plan_.Conflicts.size(); ++i)
            SetTakeImported(i, false);
    });
    connect(btn_take_all, &QPushButton::clicked, this, [this] {
        for (size_t i = 0; i < plan_.Conflicts.size(); ++i)
            SetTakeImported(i, true);
    });
    // This one signal covers ticks set by a click and ticks set by the two buttons.
    connect(conflictRows_, &QAbstractItemModel::dataChanged, this, [this] { UpdateImportButton(); });
    auto *conflictButtons = new QHBoxLayout;
    conflictButtons->addWidget(btn_keep_all);
    conflictButtons->addWidget(btn_take_all);
    conflictButtons->addStretch();
    layout->addWidget(lbl_conflicts);
    layout->addWidget(grid_conflicts, 1);
    layout->addLayout(conflictButtons);

    // A file of a few hundred thousand bad rows lists the first of them: nobody reads on,
    // and a list view lays out every row it holds.
    const std::vector<TRejectedRow> &rejected = plan_.Rejected;
    // With 25000 rejected rows, 10000 are listed and the label reads "the first 10000 of 25000";
    // with 40, all are listed and the label gives no count.
    const int listed = static_cast<int>(std::min<size_t>(rejected.size(), MaxListedRejected));
    lbl_rejected = new QLabel(listed < rows(rejected.size())
                                  ? QStringLiteral("Rejected rows, left out (the first %1 of %2):").arg(listed).arg(rejected.size())
                                  : QStringLiteral("Rejected rows, left out:"),
                              this);
    lbl_rejected->setObjectName(QStringLiteral("lbl_rejected"));
    grid_rejected = MakeView(this, "grid_rejected",
                             new TTextRows({QStringLiteral("Line"), QStringLiteral("Reason")}, listed,
                                           [&rejected](int row, int column) {
                                               const TRejectedRow &r = rejected[static_cast<size_t>(row)];
                                               return column == 0 ? IntToStr(r.Line) : r.Reason;
                                           },
                                           this));
    layout->addWidget(lbl_rejected);
    layout->addWidget(grid_rejected, 1);

    // grid_identical is left out, as it is fitted when it first opens.
    for (QTableView *t : {grid_new, grid_conflicts, grid_rejected})
        t->resizeColumnsToContents();
    // Sections with nothing to show stay out of the way.
    lbl_new->setVisible(!plan.New.empty());
    grid_new->setVisible(!plan.New.empty());
    btn_identical->setVisible(!plan.Identical.empty());
    for (QWidget *w : std::initializer_list<QWidget *>{lbl_conflicts, grid_conflicts, btn_keep_all, btn_take_all})
        w->setVisible(!plan.Conflicts.empty());
    lbl_rejected->setVisible(!plan.Rejected.empty());
    grid_rejected->setVisible(!plan.Rejected.empty());

    lbl_ignored = new QLabel(this);
    lbl_ignored->setObjectName(QStringLiteral("lbl_ignored"));
    lbl_ignored->setWordWrap(true);
    if (!plan.Ignored.isEmpty())
        lbl_ignored->setText(QStringLiteral("Not imported, as the game has no use for them: %1.").arg(plan.Ignored.join(QStringLiteral(", "))));
    lbl_ignored->setVisible(!plan.Ignored.isEmpty());
    layout->addWidget(lbl_ignored);

    lbl_save = new QLabel(QStringLiteral("Imported draws go into the Drawn Numbers list as changes; Save there writes them to the results file."), this);
    lbl_save->setObjectName(QStringLiteral("lbl_save"));
    lbl_save->setWordWrap(true);
    layout->addWidget(lbl_save);
    lbl_save->setVisible(!plan.NoBonusColumn);
    // With neither of these lists shown, the spacer takes up spare height so that the remaining
    // texts are not spread over the window.
    if (plan.New.empty() && plan.Conflicts.empty())
        layout->addStretch();

    btn_import = new QPushButton(QStringLiteral("&Import"), this);
    btn_import->setObjectName(QStringLiteral("btn_import"));
    btn_import->setDefault(true);
    btn_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    // Accepting just ends the dialog with its result; nothing is written from here.
    connect(btn_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_import);
    buttons->addWidget(btn_cancel);
    layout->addLayout(buttons);
    // No tick has changed yet, so no signal has set the button: its first state is worked out
    // here.
    UpdateImportButton();
}

// The lists read the plan, which goes before the children: they go first.
TImportPreview::~TImportPreview()
{
    delete grid_new;
    delete grid_identical;
    delete grid_conflicts;
    delete grid_rejected;
    // A plan of many thousand draws is freed on the thread pool, the window closing meanwhile.
    auto plan = std::make_shared<TImportPlan>(std::move(plan_));
    // The shared pointer makes the task cheap to copy without copying the plan. It is moved into
    // the task, which then holds the plan alone, so the reset frees it on the pool's thread.
    QThreadPool::globalInstance()->start([plan = std::move(plan)]() mutable { plan.reset(); });
}

bool TImportPreview::TakeImported(size_t conflict) const
{
    // An index beyond the conflicts counts as not taken.
    return conflict < take_.size() && take_[conflict];
}

void TImportPreview::SetTakeImported(size_t conflict, bool take)
{
    // The change goes through the model instead of straight into take_, since its signal redraws
    // the cell and updates the Import button.
    if (conflict < take_.size())
        conflictRows_->setData(conflictRows_->index(static_cast<int>(conflict), 4), take ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

std::vector<TImportedDraw> TImportPreview::DrawsToWrite() const
{
    std::vector<TImportedDraw> draws = plan_.New;
    for (size_t i = 0; i < plan_.Conflicts.size(); ++i)
        if (TakeImported(i))
            draws.push_back(plan_.Conflicts[i].Imported);
    // The conflicts were appended after the new draws, so the whole is sorted: new draws 101 and
    // 102 with conflict 57 taken give 57, 101, 102.
    std::sort(draws.begin(), draws.end(), [](const TImportedDraw &a, const TImportedDraw &b) { return a.Draw < b.Draw; });
    return draws;
}

void TImportPreview::UpdateImportButton()
{
    // With nothing new and every conflict kept, Import would change nothing.
    bool any = !plan_.NoBonusColumn && !plan_.New.empty();
    // The search ends at the first ticked conflict, and is skipped where new draws already make
    // the import worthwhile.
    for (size_t i = 0; i < plan_.Conflicts.size() && !any; ++i)
        any = TakeImported(i);
    if (btn_import)
        btn_import->setEnabled(any);
}
