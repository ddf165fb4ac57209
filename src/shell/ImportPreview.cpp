#include "shell/ImportPreview.h"

#include "data/draw_calendar.h"
#include "platform/Convert.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QTableWidget *MakeTable(QWidget *parent, const char *name, const QStringList &titles, int rows)
{
    auto *t = new QTableWidget(rows, static_cast<int>(titles.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(titles);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    return t;
}

QTableWidgetItem *Item(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QString DateOf(int draw)
{
    return DateToStr(DateOfDrawNumber(static_cast<int16_t>(draw)));
}

QString Count(size_t n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

QString TImportPreview::NumbersText(const std::vector<int16_t> &numbers)
{
    QStringList main;
    for (size_t i = 0; i + 1 < numbers.size(); ++i)
        main << IntToStr(numbers[i]);
    if (numbers.empty())
        return QString();
    return main.isEmpty() ? IntToStr(numbers.back()) : main.join(QLatin1Char(' ')) + QStringLiteral(" + ") + IntToStr(numbers.back());
}

TImportPreview::TImportPreview(const TImportPlan &plan, const QString &fileName, QWidget *parent)
    : QDialog(parent), plan_(plan)
{
    setObjectName(QStringLiteral("ImportPreview"));
    setWindowTitle(QStringLiteral("Import Draws"));
    resize(560, 520);
    auto *layout = new QVBoxLayout(this);

    lbl_summary = new QLabel(this);
    lbl_summary->setObjectName(QStringLiteral("lbl_summary"));
    lbl_summary->setWordWrap(true);
    if (plan.NoBonusColumn)
        lbl_summary->setText(QStringLiteral("%1: this file has no bonus ball column, so nothing is imported. "
                                            "A number drawn apart from the balls, such as a Superzahl or a Lucky Star, is no bonus ball.")
                                 .arg(QFileInfo(fileName).fileName()));
    else
        lbl_summary->setText(QStringLiteral("%1: %2, %3, %4, %5.")
                                 .arg(QFileInfo(fileName).fileName(), Count(plan.New.size(), "new draw", "new draws"),
                                      Count(plan.Identical.size(), "draw as held", "draws as held"),
                                      Count(plan.Conflicts.size(), "conflict", "conflicts"),
                                      Count(plan.Rejected.size(), "row rejected", "rows rejected")));
    layout->addWidget(lbl_summary);

    const auto rows = [](size_t n) { return static_cast<int>(n); };

    lbl_new = new QLabel(QStringLiteral("New draws, added to the list:"), this);
    lbl_new->setObjectName(QStringLiteral("lbl_new"));
    const auto drawTable = [&](const char *name, const std::vector<TImportedDraw> &draws) {
        QTableWidget *t = MakeTable(this, name, {QStringLiteral("Draw"), QStringLiteral("Date"), QStringLiteral("Numbers")}, rows(draws.size()));
        for (int i = 0; i < rows(draws.size()); ++i) {
            const TImportedDraw &d = draws[static_cast<size_t>(i)];
            t->setItem(i, 0, Item(IntToStr(d.Draw)));
            t->setItem(i, 1, Item(DateOf(d.Draw)));
            t->setItem(i, 2, Item(NumbersText(d.Numbers)));
        }
        return t;
    };
    grid_new = drawTable("grid_new", plan.New);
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
    grid_identical = drawTable("grid_identical", plan.Identical);
    grid_identical->hide();
    connect(btn_identical, &QToolButton::toggled, this, [this](bool open) {
        btn_identical->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        grid_identical->setVisible(open);
    });
    layout->addWidget(btn_identical, 0, Qt::AlignLeft);
    layout->addWidget(grid_identical, 1);

    lbl_conflicts = new QLabel(QStringLiteral("Conflicts: the list holds other numbers for these draws. Tick those to take from the file."), this);
    lbl_conflicts->setObjectName(QStringLiteral("lbl_conflicts"));
    lbl_conflicts->setWordWrap(true);
    grid_conflicts = MakeTable(this, "grid_conflicts",
                               {QStringLiteral("Draw"), QStringLiteral("Date"), QStringLiteral("Held"), QStringLiteral("Imported"), QStringLiteral("Take imported")},
                               rows(plan.Conflicts.size()));
    for (int i = 0; i < rows(plan.Conflicts.size()); ++i) {
        const TDrawConflict &c = plan.Conflicts[static_cast<size_t>(i)];
        grid_conflicts->setItem(i, 0, Item(IntToStr(c.Imported.Draw)));
        grid_conflicts->setItem(i, 1, Item(DateOf(c.Imported.Draw)));
        grid_conflicts->setItem(i, 2, Item(NumbersText(c.Held)));
        grid_conflicts->setItem(i, 3, Item(NumbersText(c.Imported.Numbers)));
        auto *take = new QTableWidgetItem(QStringLiteral("take imported"));
        take->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        take->setCheckState(Qt::Unchecked);   // the list's numbers are kept unless asked
        grid_conflicts->setItem(i, 4, take);
    }
    btn_keep_all = new QPushButton(QStringLiteral("&Keep all held"), this);
    btn_keep_all->setObjectName(QStringLiteral("btn_keep_all"));
    btn_take_all = new QPushButton(QStringLiteral("&Take all imported"), this);
    btn_take_all->setObjectName(QStringLiteral("btn_take_all"));
    connect(btn_keep_all, &QPushButton::clicked, this, [this] {
        for (size_t i = 0; i < plan_.Conflicts.size(); ++i)
            SetTakeImported(i, false);
    });
    connect(btn_take_all, &QPushButton::clicked, this, [this] {
        for (size_t i = 0; i < plan_.Conflicts.size(); ++i)
            SetTakeImported(i, true);
    });
    connect(grid_conflicts, &QTableWidget::itemChanged, this, [this] { UpdateImportButton(); });
    auto *conflictButtons = new QHBoxLayout;
    conflictButtons->addWidget(btn_keep_all);
    conflictButtons->addWidget(btn_take_all);
    conflictButtons->addStretch();
    layout->addWidget(lbl_conflicts);
    layout->addWidget(grid_conflicts, 1);
    layout->addLayout(conflictButtons);

    lbl_rejected = new QLabel(QStringLiteral("Rejected rows, left out:"), this);
    lbl_rejected->setObjectName(QStringLiteral("lbl_rejected"));
    grid_rejected = MakeTable(this, "grid_rejected", {QStringLiteral("Line"), QStringLiteral("Reason")}, rows(plan.Rejected.size()));
    for (int i = 0; i < rows(plan.Rejected.size()); ++i) {
        const TRejectedRow &r = plan.Rejected[static_cast<size_t>(i)];
        grid_rejected->setItem(i, 0, Item(IntToStr(r.Line)));
        grid_rejected->setItem(i, 1, Item(r.Reason));
    }
    layout->addWidget(lbl_rejected);
    layout->addWidget(grid_rejected, 1);

    for (QTableWidget *t : {grid_new, grid_identical, grid_conflicts, grid_rejected})
        t->resizeColumnsToContents();
    // Sections with nothing to show stay out of the way.
    lbl_new->setVisible(!plan.New.empty());
    grid_new->setVisible(!plan.New.empty());
    btn_identical->setVisible(!plan.Identical.empty());
    for (QWidget *w : std::initializer_list<QWidget *>{lbl_conflicts, grid_conflicts, btn_keep_all, btn_take_all})
        w->setVisible(!plan.Conflicts.empty());
    lbl_rejected->setVisible(!plan.Rejected.empty());
    grid_rejected->setVisible(!plan.Rejected.empty());

    lbl_save = new QLabel(QStringLiteral("Imported draws go into the Drawn Numbers list as changes; Save there writes them to the results file."), this);
    lbl_save->setObjectName(QStringLiteral("lbl_save"));
    lbl_save->setWordWrap(true);
    layout->addWidget(lbl_save);
    lbl_save->setVisible(!plan.NoBonusColumn);
    if (plan.New.empty() && plan.Conflicts.empty())
        layout->addStretch();

    btn_import = new QPushButton(QStringLiteral("&Import"), this);
    btn_import->setObjectName(QStringLiteral("btn_import"));
    btn_import->setDefault(true);
    btn_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    connect(btn_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_import);
    buttons->addWidget(btn_cancel);
    layout->addLayout(buttons);
    UpdateImportButton();
}

bool TImportPreview::TakeImported(size_t conflict) const
{
    const QTableWidgetItem *item = grid_conflicts->item(static_cast<int>(conflict), 4);
    return item && item->checkState() == Qt::Checked;
}

void TImportPreview::SetTakeImported(size_t conflict, bool take)
{
    if (QTableWidgetItem *item = grid_conflicts->item(static_cast<int>(conflict), 4))
        item->setCheckState(take ? Qt::Checked : Qt::Unchecked);
}

std::vector<TImportedDraw> TImportPreview::DrawsToWrite() const
{
    std::vector<TImportedDraw> draws = plan_.New;
    for (size_t i = 0; i < plan_.Conflicts.size(); ++i)
        if (TakeImported(i))
            draws.push_back(plan_.Conflicts[i].Imported);
    std::sort(draws.begin(), draws.end(), [](const TImportedDraw &a, const TImportedDraw &b) { return a.Draw < b.Draw; });
    return draws;
}

void TImportPreview::UpdateImportButton()
{
    // With nothing new and every conflict kept, Import would change nothing.
    bool any = !plan_.NoBonusColumn && !plan_.New.empty();
    for (size_t i = 0; i < plan_.Conflicts.size() && !any; ++i)
        any = TakeImported(i);
    if (btn_import)
        btn_import->setEnabled(any);
}
