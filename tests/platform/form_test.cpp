#include "platform/Buttons.h"
#include "platform/Form.h"
#include "base/Handler.h"
#include "support/RecordingDialogs.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {
class TCounting : public TForm {
public:
    explicit TCounting(QWidget *parent = nullptr) : TForm(parent)
    {
        btn = new TBitBtn(this);
        btn->SetKind(bkOK);
        btn->SetBounds(10, 10, 80, 25);
        SetClientSize(200, 100);
    }
    TBitBtn *btn;
    int created = 0, activated = 0, shown = 0;
    int *destroyCounter = nullptr;
    bool failCreate = false;
    std::vector<QSize> resizes;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        resizes.push_back(event->size());
        TForm::resizeEvent(event);
    }
    void FormCreate() override
    {
        ++created;
        if (failCreate)
            throw std::runtime_error("create failed");
    }
    void FormActivate() override { ++activated; }
    void FormShow() override { ++shown; }
    void FormDestroy() override
    {
        if (destroyCounter)
            ++*destroyCounter;
    }
};

TModalResult RunModal(TForm *form, std::function<void()> inside)
{
    QTimer::singleShot(0, inside);
    return form->ShowModal();
}
} // namespace

TEST(Form, ShowModalEndsWithTheResultOfTheButtonOrOfClosing)
{
    RecordingDialogs dialogs;
    TCounting *f = TForm::Create<TCounting>();
    EXPECT_EQ(f->created, 1);
    f->DoCreate();
    EXPECT_EQ(f->created, 1) << "FormCreate runs once";
    EXPECT_EQ(f->btn->Caption(), QStringLiteral("OK"));
    EXPECT_FALSE(f->btn->icon().isNull());

    struct Case {
        const char *name;
        std::function<void(TCounting *)> act;
        TModalResult result;
    };
    const Case cases[] = {
        {"OK button", [](TCounting *c) { QTest::mouseClick(c->btn, Qt::LeftButton); }, mrOk},
        {"Enter presses the default button", [](TCounting *c) { QTest::keyClick(c, Qt::Key_Return); }, mrOk},
        {"closing the window", [](TCounting *c) { c->close(); }, mrCancel},
        {"result set from code", [](TCounting *c) { c->SetModalResult(mrIgnore); }, mrIgnore},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunModal(f, [&] { c.act(f); }), c.result);
        EXPECT_FALSE(f->isVisible());
    }
    EXPECT_GE(f->shown, 4);
    f->Free();
    EXPECT_EQ(dialogs.Count(), 0);
}

TEST(Form, AFailingHandlerIsReportedAndTheFormLives)
{
    RecordingDialogs dialogs;
    auto *f = new TCounting;
    f->failCreate = true;
    f->DoCreate();
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("create failed"));
    f->btn->OnClick = [] { throw std::runtime_error("click failed"); };
    f->btn->Click();
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("click failed"));
    EXPECT_EQ(f->ModalResult(), mrOk) << "the modal result is set before OnClick";
    f->Free();
}

TEST(Form, AnMdiChildLivesInASubwindowThatOnlyMinimisesWhenClosed)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto *child = TForm::Create<TCounting>();
    child->SetFormStyle(fsMDIChild);
    child->SetCaption(QStringLiteral("Child"));
    QMdiSubWindow *sub = child->AttachToMdiArea(&area);
    ASSERT_NE(sub, nullptr);
    child->Show();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Child"));
    EXPECT_EQ(child->ClientWidth(), 200);
    EXPECT_EQ(child->ClientHeight(), 100);
    child->BringToFront();
    EXPECT_GE(child->activated, 1);
    const int activations = child->activated;

    sub->close();
    EXPECT_EQ(child->WindowState(), wsMinimized);
    EXPECT_EQ(area.subWindowList().size(), 1);
    QTest::keyClick(sub, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(area.subWindowList().size(), 1);

    child->SetWindowState(wsNormal);
    EXPECT_EQ(child->WindowState(), wsNormal);
    child->SetWindowState(wsMaximized);
    EXPECT_EQ(child->WindowState(), wsMaximized);

    auto *other = TForm::Create<TCounting>();
    other->SetFormStyle(fsMDIChild);
    other->AttachToMdiArea(&area);
    other->Show();
    other->BringToFront();
    child->BringToFront();
    EXPECT_GT(child->activated, activations);

    child->SetCaption(QStringLiteral("Renamed"));
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Renamed"));
    // Freeing runs FormDestroy once, also of the forms a form owns.
    int destroyed = 0;
    child->destroyCounter = &destroyed;
    auto *owned = new TCounting(child);
    owned->destroyCounter = &destroyed;
    child->Free();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(area.subWindowList().size(), 1);
    other->Free();
}

// Shown in an area, a child is laid out once, at its designed client size: no layout at
// the frame's first, smaller size comes before it.
TEST(Form, AnMdiChildIsLaidOutOnceAtItsDesignedSize)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto *child = TForm::Create<TCounting>();
    child->SetFormStyle(fsMDIChild);
    child->AttachToMdiArea(&area);
    child->Show();
    EXPECT_EQ(child->resizes, std::vector<QSize>{QSize(200, 100)});
    child->Free();
}
