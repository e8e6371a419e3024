#include "Menu_Ex.h"

#include "engine/actions.h"
#include "engine/log.h"

namespace {
constexpr float kPressTime = 0.05f;
constexpr float kPressGrow = 0.1f;
}  // namespace

Menu_Ex* Menu_Ex::createWithItems(eng::MenuItem* first, const std::vector<eng::MenuItem*>& args) {
    std::vector<eng::MenuItem*> items;
    if (first) {
        items.push_back(first);
        for (eng::MenuItem* item : args) {
            if (!item) break;
            items.push_back(item);
        }
    }
    return createWithArray(items);
}

Menu_Ex* Menu_Ex::createWithArray(const std::vector<eng::MenuItem*>& items) {
    Menu_Ex* menu = eng::create<Menu_Ex>();
    if (!menu) return nullptr;
    for (eng::MenuItem* item : items) {
        if (item) menu->addItem(item);
    }
    return menu;
}

Menu_Ex::Menu_Ex() : m_Press_Pending(false), m_Scale_X(1), m_Scale_Y(1) {}

Menu_Ex::~Menu_Ex() = default;

bool Menu_Ex::Shrink_Running() const {
    eng::Action* a = m_Shrink.get();
    return a && a->target() && !a->isDone();
}

// Something stopped the shrink-back (a popup animation stopping every action of its nodes,
// the menu taken out of the tree and put back): the press will never fire, so forget it and
// put the item back to its size.
void Menu_Ex::Drop_Stale_Press() {
    if (!m_Press_Pending || state() != State::Waiting || Shrink_Running()) return;
    eng::log("===>> Menu_Ex : a press that never finished is dropped");
    if (eng::MenuItem* item = selectedItem()) {
        item->setScale(m_Scale_X, m_Scale_Y);
        item->unselected();
    }
    setSelectedItem(nullptr);
    m_Press_Pending = false;
    m_Shrink.reset();
}

bool Menu_Ex::touchBegan(const eng::Touch& t) {
    if (state() != State::Waiting || !visible() || !isEnabled() || !visibleInTree()) return false;
    Drop_Stale_Press();
    // A refused press leaves the pending one alone: it must still fire its own item.
    if (m_Press_Pending) {
        m_Pressed_Item.reset();
        return false;
    }
    eng::MenuItem* item = itemForTouch(t.location);
    setSelectedItem(item);
    if (!item) {
        m_Pressed_Item.reset();
        return false;
    }
    setState(State::Tracking);
    item->selected();
    m_Press_Pending = true;
    m_Scale_X = item->scaleX();
    m_Scale_Y = item->scaleY();
    item->stopAllActions();
    item->runAction(eng::scaleTo(kPressTime, m_Scale_X + kPressGrow, m_Scale_Y + kPressGrow));
    m_Pressed_Item = eng::Weak<eng::MenuItem>(item);
    return true;
}

void Menu_Ex::Scale_Back(eng::MenuItem* item) {
    item->stopAllActions();
    item->runAction(eng::scaleTo(kPressTime, m_Scale_X, m_Scale_Y));
}

void Menu_Ex::touchMoved(const eng::Touch& t) {
    if (state() != State::Tracking) return;
    eng::MenuItem* under = itemForTouch(t.location);
    eng::MenuItem* old = selectedItem();
    if (under == old) return;
    if (old) {
        Scale_Back(old);
        m_Press_Pending = false;
        old->unselected();
    }
    // The item slid onto is only marked; it does not grow.
    setSelectedItem(under);
    if (under) under->selected();
}

void Menu_Ex::touchEnded(const eng::Touch&) {
    if (state() != State::Tracking) return;
    if (eng::MenuItem* item = selectedItem()) {
        item->stopAllActions();
        eng::Weak<Menu_Ex> self(this);
        eng::Action* shrink = eng::seq({eng::scaleTo(kPressTime, m_Scale_X, m_Scale_Y), eng::call([self] {
                                            if (Menu_Ex* menu = self.get()) menu->TouchBegan_End();
                                        })});
        item->runAction(shrink);
        m_Shrink = eng::Weak<eng::Action>(shrink);
        // Also after sliding onto another item: nothing else is taken until this one fires.
        m_Press_Pending = true;
    }
    setState(State::Waiting);
}

void Menu_Ex::touchCancelled(const eng::Touch&) {
    if (eng::MenuItem* item = selectedItem()) {
        Scale_Back(item);
        item->unselected();
    }
    setSelectedItem(nullptr);
    m_Press_Pending = false;
    m_Shrink.reset();
    setState(State::Waiting);
}

void Menu_Ex::TouchBegan_End() {
    // The handler may close the popup that owns this menu, or the whole scene.
    retain();
    eng::MenuItem* item = selectedItem();
    if (item) item->retain();
    setSelectedItem(nullptr);
    m_Press_Pending = false;
    m_Shrink.reset();
    if (item) {
        item->unselected();
        // A menu disabled or hidden during the shrink (its popup is closing) fires nothing.
        if (isEnabled() && visibleInTree()) item->activate();
        item->release();
    }
    release();
}
