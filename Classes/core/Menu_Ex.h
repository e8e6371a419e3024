// The game's menu: every button of every scene and popup lives in one. A pressed item grows
// by 0.1 in 0.05 s; on release it shrinks back in 0.05 s and only then fires. Until it has
// fired no other press is taken, so a double tap never fires two buttons.
// The menu plays no sound itself: each handler plays "SOUND_BUTTON.wav".
#pragma once

#include <vector>

#include "engine/menu.h"

class Menu_Ex : public eng::Menu {
public:
    // Menu_Ex::create(item_a, item_b, nullptr): the items up to the first null.
    template <class... Rest>
    static Menu_Ex* create(eng::MenuItem* first, Rest... rest) {
        return createWithItems(first, std::vector<eng::MenuItem*>{static_cast<eng::MenuItem*>(rest)...});
    }
    static Menu_Ex* createWithItems(eng::MenuItem* first, const std::vector<eng::MenuItem*>& args);
    static Menu_Ex* createWithArray(const std::vector<eng::MenuItem*>& items);

    Menu_Ex();
    ~Menu_Ex() override;

    // The end of a press, run by the shrink-back: the item fires here.
    void TouchBegan_End();

    bool Get_Press_Pending() const { return m_Press_Pending; }
    const char* typeName() const override { return "Menu_Ex"; }

protected:
    bool touchBegan(const eng::Touch& t) override;
    void touchMoved(const eng::Touch& t) override;
    void touchEnded(const eng::Touch& t) override;
    void touchCancelled(const eng::Touch& t) override;

private:
    void Scale_Back(eng::MenuItem* item);
    bool Shrink_Running() const;
    void Drop_Stale_Press();

    bool m_Press_Pending;
    float m_Scale_X;
    float m_Scale_Y;
    eng::Weak<eng::MenuItem> m_Pressed_Item;
    // The running shrink-back; gone or stopped means the press can never fire.
    eng::Weak<eng::Action> m_Shrink;
};
