// What the shop, social and settings popups ask of whoever holds them.
//
// These popups live in several places. The world map, the event map and the stage play scene
// hold the hearts popup, the friends list, the login prompt and the world map's own popups: each
// scene implements one of the scene interfaces below, and a popup that may live in several
// scenes keeps the one scene that holds it for what they all answer alike (where its nodes go,
// the heart clock, the login prompt) and asks the typed scene only for what one scene alone does.
// The two shared popups, the item shop and the quick jewel offer, sit inside other popups and
// the item bar; each of their holders implements Popup_Holder, and the shared popup keeps that
// one pointer.
//
// Who implements what:
//   Scene_Main            Main_Popup_Host         (world map)
//   Scene_Event           Event_Popup_Host        (event map)
//   Scene_Stage           Stage_Popup_Host        (stage play scene)
//   Popup_Play            Play_Popup_Host, Popup_Holder of its item shop (stage-entry popup)
//   Popup_Event_Play      Popup_Holder of its item shop (event stage-entry popup)
//   UI_Item               Popup_Holder of its item shop (item bar)
//   Popup_Result_Fail     Result_Fail_Popup_Host, Popup_Holder of its item shop (stage-failed result)
//   Popup_Result_Success  Result_Success_Popup_Host (stage-clear result)
//   Popup_Heart           Popup_Holder of its quick jewel offer (hearts popup)
//   Popup_Item_Shop       Popup_Holder of its quick jewel offer (item shop)
//   Popup_Fail            Popup_Holder of its quick jewel offer (continue offer)
//
// Derive publicly (class Scene_Main : public eng::Layer, public Main_Popup_Host) and pass `this`
// to the popups' initialisers; the pointer converts on its own. The getters may return the
// concrete class (covariant returns: `Popup_Play* Get_Popup_Play() override`).
//
// Every operation is called on the main thread, from a popup's button handler, its per-frame
// function or the end of one of its animations; an implementation may open or close other
// popups from inside it, but must not destroy the calling popup (scene changes are deferred to
// the end of the frame by the engine anyway).
#pragma once

namespace eng {
class Node;
}

class Popup_Facebook;
class Popup_Heart;
class Play_Popup_Host;
class Result_Fail_Popup_Host;
class Result_Success_Popup_Host;

// The scene a popup shows over. The shared popups take their z from it: over a stage they must
// stay above its dim layer (z 101).
enum class Popup_Scene { World_Map, Event_Map, Stage };

// What the three scenes answer alike.
class Scene_Popup_Host {
public:
    virtual ~Scene_Popup_Host() = default;
    // The node the popups' panels, jewel bars and strips are added to. By default the object
    // itself, which must then also be an engine node (every scene layer is); override it only
    // to put the popups somewhere else.
    virtual eng::Node* Get_Popup_Layer();
    virtual Popup_Scene Get_Popup_Scene() const = 0;
    // Seconds until the next heart; 0 when hearts are full.
    virtual float Get_Heart_Time() = 0;
    // The scene's social-login prompt; the event map has none (null).
    virtual Popup_Facebook* Get_Popup_Facebook() { return nullptr; }
};

// ---- scenes ----

// The two maps: their interface shrinks away under a popup's dimmer (Set_Hide) and grows back
// (Set_Show). mode 0 for most popups; 2 for the jewel store and the no-heart hearts popup (the
// world map's jewel bar stays readable); the event map ignores the mode.
class Map_Popup_Host : public Scene_Popup_Host {
public:
    virtual void Set_Hide(int mode) = 0;
    virtual void Set_Show(int mode) = 0;
};

// The world map.
class Main_Popup_Host : public Map_Popup_Host {
public:
    Popup_Scene Get_Popup_Scene() const override { return Popup_Scene::World_Map; }
    // The map's jewel count shows `jewels` (the popups pass Info::Get_Jewel after a change).
    virtual void Set_Jewel(int jewels) = 0;
    // Opens the next queued lobby popup; the sale packages and friends popups call it whenever
    // they close.
    virtual void Popup_Show() = 0;
    // The hearts popup's refill: Set_Heart(5, true) sets the hearts, restarts the refill period
    // when `restart` is true, saves and redraws the heart bar.
    virtual void Set_Heart(int hearts, bool restart) = 0;
    // After a language change: re-text what the map shows (its side panel).
    virtual void Refresh_Language() = 0;
    // The map's own social-login prompt, hearts popup and stage-entry popup (never null).
    Popup_Facebook* Get_Popup_Facebook() override = 0;
    virtual Popup_Heart* Get_Popup_Heart() = 0;
    virtual Play_Popup_Host* Get_Popup_Play() = 0;
};

// The event map.
class Event_Popup_Host : public Map_Popup_Host {
public:
    Popup_Scene Get_Popup_Scene() const override { return Popup_Scene::Event_Map; }
};

// The stage play scene (its heart clock counts only while the stage runs).
class Stage_Popup_Host : public Scene_Popup_Host {
public:
    Popup_Scene Get_Popup_Scene() const override { return Popup_Scene::Stage; }
    // The scene's own popups (never null once the scene's loader has set them up).
    Popup_Facebook* Get_Popup_Facebook() override = 0;
    virtual Popup_Heart* Get_Popup_Heart() = 0;
    virtual Result_Success_Popup_Host* Get_Popup_Result_Success() = 0;
    virtual Result_Fail_Popup_Host* Get_Popup_Result_Fail() = 0;
};

// ---- holders of the shared popups ----

// Whoever holds an item shop or a quick jewel offer: the shared popup puts its nodes where the
// holder says, hides the holder while it shows and gives it back when it closes.
class Popup_Holder {
public:
    virtual ~Popup_Holder() = default;
    // Where the shared popup adds its panel (and jewel bar), and the scene it shows over.
    virtual eng::Node* Get_Popup_Layer() = 0;
    virtual Popup_Scene Get_Popup_Scene() const = 0;
    // The shared popup has opened over the holder: hide what it covers.
    virtual void Popup_Opened() = 0;
    // The shared popup has closed: give back exactly what Popup_Opened took.
    virtual void Popup_Closed() = 0;
    // A purchase in the shared popup changed the jewels: every jewel count the holder shows,
    // its scene's first.
    virtual void Jewels_Changed(int jewels) = 0;
};

// The stage-entry popup on the world map, as the login prompt sees it (it closes the popup).
class Play_Popup_Host {
public:
    virtual ~Play_Popup_Host() = default;
    // True while the board or its item shop shows.
    virtual bool Get_Visible() const = 0;
    // Opens the popup for a stage (true) or closes it (false; the login prompt passes stage 0).
    virtual void Set_Visible(bool open, int stage) = 0;
};

// The stage-failed result popup (the hearts popup and the login prompt cover it).
class Result_Fail_Popup_Host {
public:
    virtual ~Result_Fail_Popup_Host() = default;
    // True shows the popup again (pop-in, lose sound, "stagefail"); the hearts popup calls it
    // after it closed over the stage.
    virtual void Set_Visible(bool show) = 0;
    virtual bool Get_Visible() const = 0;
    // Once built: panel visibility, menu enabled state and the rank strip's Set_Visible all
    // follow the argument; before it is built, nothing.
    virtual void Set_Blank(bool show) = 0;
};

// The stage-clear result popup (the login prompt covers it).
class Result_Success_Popup_Host {
public:
    virtual ~Result_Success_Popup_Host() = default;
    virtual bool Get_Visible() const = 0;
    // As Result_Fail_Popup_Host::Set_Blank.
    virtual void Set_Blank(bool show) = 0;
};
