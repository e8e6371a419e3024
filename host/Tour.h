// The screen tour: every screen of the game, by name, and the steps that take the running game
// there the way a player (or, in the editor, a designer) gets there. The host runs it with
// `quillon --tour ENTRY` (see Host_Usage); other checks hook in through Tour_Hooks.
//
// A tour is one of these entry points, each a fresh launch on an empty save folder (but for
// the last):
//   launch  splash, title, its quit popup, the world map and every popup it opens
//   stages  one stage of every goal kind, and every popup of the stage scene
//   event   the event entry popup, the event map and its popups, a stage lost and five won
//           and the success popup's prize (needs an event in the remote configuration: the
//           host's --config FILE). The stages are played: a stand-in player drags swaps on the
//           board with the touch input (the least useful ones to lose, the most useful ones to
//           win, buying continues where the moves run out), so a run takes its seeds from the
//           clock (--start-time) and replays exactly.
//   editor  the level editor's three steps and every panel, on a shipped stage, which it
//           paints and saves into the save folder
//   edited  that stage played from the editor tour's save folder (with the host's
//           --edited-maps): its board shows the edit
// Each screen is reached in order from the one before it. Once it is on screen (its popups
// have finished popping in) the hook `on_screen` is called with the screen's name and the
// running scene: render it with any renderer, dump its tree (Tour_Tree), count its texts or
// its sounds. The tour itself checks that nothing the screen asked for was missing (frames,
// atlases, textures, skeletons, sounds and texts, as eng::missing records them), that the audio
// backend, where there is one, could load and start every effect and music it asked for (the
// host tours on SDL_mixer), and that it was reached at all; all come back in
// Tour_Screen_Result, named by screen. Each missing name or bad sound file is counted once, on
// the first screen that asked for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class FakeClock;
class Node;
class Scene;
}  // namespace eng

struct Tour_Hooks {
    // Called once per screen, after its missing assets are counted.
    std::function<void(const std::string& screen, eng::Scene* scene)> on_screen;
    // Called between frames with the frame number, for callers that record every frame.
    std::function<void(int frame)> after_frame;
};

struct Tour_Screen_Result {
    std::string screen;
    bool reached = false;
    std::vector<std::string> missing;  // "kind:name", what this screen asked for and did not find
    // Checks of the screen that did not hold, and the sound files the audio backend could not
    // load or start ("cannot load the effect PATH: why", see eng::AudioBackend::failures).
    std::vector<std::string> failed;
};

// The entry points: "launch", "social" (signed in: run with the stand-in's signed-in profile),
// "stages", "event", "editor", "edited". The screens of each keep their names from run to run
// (a stage's screen is named by its number and goal type).
const std::vector<std::string>& Tour_Entries();

// Runs one entry point on the launched game (after the entry hook and launch, with the splash
// running): steps frames on `clock` (1/60 s each) and injects touches and the back key. The
// editor's entry point replaces the splash with the editor. Stops at the first screen that
// cannot be reached; every screen visited is in the result.
std::vector<Tour_Screen_Result> Run_Tour(const std::string& entry, eng::FakeClock* clock, const Tour_Hooks& hooks);

// One line a node, depth first in draw order, indented by depth: the type, name, frame or text,
// the box it covers on the screen (design units, origin bottom-left) and whether it is shown.
std::string Tour_Tree(const eng::Node* root);

// The editor's scene, with every atlas it draws from and the resource list (the timer pieces'
// countdowns, the button sound) loaded first, as the title would have loaded them.
eng::Scene* Tour_Editor_Scene();
