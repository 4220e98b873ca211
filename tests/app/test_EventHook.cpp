#include "app/EventHook.h"

#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A form that, like the main window, watches itself and a child through a
// hook whose function works on the form.
class HookedForm : public QWidget {
public:
    explicit HookedForm(int& callsAfterDestruction) : after_(callsAfterDestruction)
    {
        child_ = new QWidget(this);
        auto* hook = new EventHook(this, [this](QObject*, QEvent*) {
            if (destroying_)
                ++after_;
            return false;
        });
        hook->Watch(this);
        hook->Watch(child_);
    }
    ~HookedForm() override
    {
        EventHook::ReleaseAll(this);
        destroying_ = true;   // from here on the form's own parts are going
    }

private:
    int& after_;
    bool destroying_ = false;
    QWidget* child_ = nullptr;
};

} // namespace

TEST(EventHook, PassesNothingToTheFormOnceItIsBeingDestroyed)
{
    int after = 0;
    auto* form = new HookedForm(after);
    form->show();
    delete form;   // closing the shown form and its child sends events to the hook
    EXPECT_EQ(after, 0);
}
