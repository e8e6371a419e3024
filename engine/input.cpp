/*
 * Gathers the running scene's nodes that accept touches or keys and hands them the events. A touch
 * is offered node by node until one claims it; that node, the touch id and the start point are
 * kept, and later moves and the ending are checked against them. The owner is held weakly, so its
 * destruction frees the router for another touch.
 */
#include "engine/input.h"

#include <vector>

#include "engine/runtime.h"

namespace eng {

namespace {
// Nodes that take touches (or keys) in draw order; the caller walks it backwards.
void collect(Node* n, bool keys, std::vector<Node*>& out) {
    std::vector<Node*> kids = n->sortedChildren();
    // Children with negative z come before their parent: z values -1, 0 and 2 give -1, parent, 0,
    // 2. The split relies on sortedChildren() being in ascending z.
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ() < 0; ++i) collect(kids[i], keys, out);
    if (keys ? n->acceptsKeys() : n->acceptsTouches()) out.push_back(n);
    for (; i < kids.size(); ++i) collect(kids[i], keys, out);
}

bool inputOpen() {
    Runtime& r = Runtime::get();
    return r.runningScene() && !r.inTransition() && r.animating();
}
}  // namespace

void InputRouter::touchBegan(Vec2 p, int id) {
    if (!inputOpen()) return;
    if (owner_.alive()) return;  // one touch at a time
    owner_.reset();
    std::vector<Node*> listeners;
    collect(Runtime::get().runningScene(), false, listeners);
    // A handler may remove nodes, so these references keep the raw pointers valid until the loop
    // is done.
    for (Node* n : listeners) n->retain();
    Touch t;
    t.id = id;
    t.location = p;
    t.startLocation = p;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        Node* n = *it;
        if (!n->running()) continue;
        if (n->touchBeganEvent(t)) {
            owner_ = Weak<Node>(n);
            ownerId_ = id;
            start_ = p;
            break;
        }
        if (!inputOpen()) break;
    }
    for (Node* n : listeners) n->release();
}

void InputRouter::touchMoved(Vec2 p, int id) {
    Node* n = owner_.get();
    if (!n || id != ownerId_ || !inputOpen()) return;
    Touch t{id, p, start_};
    n->retain();
    n->touchMovedEvent(t);
    n->release();
}

void InputRouter::touchEnded(Vec2 p, int id) { finish(p, id, false); }

void InputRouter::touchCancelled(Vec2 p, int id) { finish(p, id, true); }

// The touch is over: its owner hears the end (or the cancel) and the router forgets it.
void InputRouter::finish(Vec2 p, int id, bool cancelled) {
    // Unlike a move, an ending does not ask inputOpen(): the owner hears it even during a
    // transition.
    Node* n = owner_.get();
    if (!n || id != ownerId_) return;
    // Forgotten before the handler runs, so a forget() made inside it cannot deliver a second
    // ending.
    owner_.reset();
    ownerId_ = -1;
    Touch t{id, p, start_};
    n->retain();
    if (cancelled) {
        n->touchCancelledEvent(t);
    } else {
        n->touchEndedEvent(t);
    }
    n->release();
}

void InputRouter::keyReleased(Key k) {
    if (!inputOpen()) return;
    std::vector<Node*> listeners;
    collect(Runtime::get().runningScene(), true, listeners);
    for (Node* n : listeners) n->retain();
    // A key goes to every listener; acceptsKeys() is asked again because an earlier handler may
    // have changed it.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        if ((*it)->running() && (*it)->acceptsKeys()) (*it)->keyReleasedEvent(k);
    }
    for (Node* n : listeners) n->release();
}

void InputRouter::forget() {
    Node* n = owner_.get();
    owner_.reset();
    int id = ownerId_;
    ownerId_ = -1;
    if (n) {
        // No current position is passed in, so the cancel reports the start point.
        Touch t{id, start_, start_};
        n->retain();
        n->touchCancelledEvent(t);
        n->release();
    }
}

}  // namespace eng
