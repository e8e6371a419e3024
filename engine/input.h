// Touches (one at a time, as the game uses them) and the back key.
//
// Listeners are tried topmost first (reverse draw order); the first that claims the touch
// at began gets its moves and end. Nothing is delivered while a scene transition runs.
#pragma once

#include "engine/node.h"

namespace eng {

class InputRouter {
public:
    // Design coordinates (480 x 800, origin bottom-left).
    void touchBegan(Vec2 p, int id = 0);
    void touchMoved(Vec2 p, int id = 0);
    void touchEnded(Vec2 p, int id = 0);
    void touchCancelled(Vec2 p, int id = 0);
    void keyReleased(Key k);

    Node* owner() const { return owner_.get(); }
    void forget();  // drop the current touch (scene change, reset)

private:
    void finish(Vec2 p, int id, bool cancelled);

    Weak<Node> owner_;
    int ownerId_ = -1;
    Vec2 start_;
};

}  // namespace eng
