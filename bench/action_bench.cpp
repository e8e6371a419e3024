// Action stepping as the stage's effects use it: a pool of nodes in the running scene, each
// running one action at a time (a sequence of a scale, a move and a fade eased, then a call that
// hides it), a few new ones started every frame on the next nodes in turn, as effects take the
// next pool entry. Only the engine's public interface, so the same source builds against an
// older engine to compare (instruction counts under callgrind are repeatable).
//
//   build-release/bench/action_bench [FRAMES]     (default 3000)
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/runtime.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
    constexpr int kPool = 512;
    constexpr int kStartsPerFrame = 6;  // a cascade's removals: numbers, rings, sparkles
    eng::Runtime& rt = eng::rt();
    eng::Scene* scene = eng::create<eng::Scene>();
    rt.runWithScene(scene);
    rt.frame(0);
    std::vector<eng::Node*> pool;
    for (int i = 0; i < kPool; ++i) {
        eng::Node* n = eng::create<eng::Node>();
        n->setVisible(false);
        scene->addChild(n);
        pool.push_back(n);
    }
    int next = 0, ended = 0;
    for (int f = 0; f < frames; ++f) {
        for (int k = 0; k < kStartsPerFrame; ++k) {
            eng::Node* n = pool[static_cast<size_t>(next)];
            next = (next + 1) % kPool;
            n->stopAllActions();
            n->setPosition(240, 400);
            n->setScale(0);
            n->setVisible(true);
            n->runAction(eng::seq({
                eng::easeIn(eng::scaleTo(0.1f, 0.9f), 3),
                eng::scaleTo(0.1f, 0.7f),
                eng::wait(0.1f),
                eng::par({eng::easeOut(eng::moveBy(0.7f, eng::Vec2(0, 30)), 3), eng::fadeTo(0.7f, 0)}),
                eng::callN([&ended](eng::Node* node) {
                    node->setVisible(false);
                    ++ended;
                }),
            }));
        }
        rt.frame(1.0f / 60.0f);
    }
    std::printf("frames %d, effects ended %d\n", frames, ended);
    rt.reset();
    return 0;
}
