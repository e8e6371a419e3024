// What the shop, social and settings popups ask of whoever holds them.
//
// These popups live in several places: the world map, the event map and the stage play scene
// hold some of them directly; the stage-entry popups, the item bar, the continue offer and the
// two result popups hold the rest. Each possible holder implements one interface below, with
// exactly the operations the popups call on it. A popup keeps one pointer per possible holder
// (null where it does not apply), calls back only the one that is set and, where several could
// be set, tries them in a fixed order with the world map first.
//
// Who implements what:
//   Scene_Main            Main_Popup_Host         (world map)
//   Scene_Event           Event_Popup_Host        (event map)
//   Scene_Stage           Stage_Popup_Host        (stage play scene)
//   Popup_Play            Play_Popup_Host         (stage-entry popup, holds an item shop and a rank strip)
//   Popup_Event_Play      Event_Play_Popup_Host   (event stage-entry popup, holds an item shop)
//   Popup_Fail            Fail_Popup_Host         (continue offer, holds a quick jewel offer)
//   Popup_Result_Fail     Result_Fail_Popup_Host  (stage-failed result, holds an item shop and a rank strip)
//   Popup_Result_Success  Result_Success_Popup_Host (stage-clear result, holds a rank strip)
//   UI_Item               Item_Bar_Popup_Host     (item bar, holds an item shop)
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

// The part the three scenes share: where the popups put their nodes.
class Scene_Popup_Host {
public:
    virtual ~Scene_Popup_Host() = default;
    // The node the popups' panels, jewel bars and strips are added to. By default the object
    // itself, which must then also be an engine node (every scene layer is); override it only
    // to put the popups somewhere else.
    virtual eng::Node* Get_Popup_Layer();
};

// ---- scenes ----

// The world map.
class Main_Popup_Host : public Scene_Popup_Host {
public:
    // The map shrinks away under its dimmer (Set_Hide) or grows back (Set_Show). mode 0 for most
    // popups; 2 for the jewel store and the no-heart hearts popup (the jewel bar stays readable).
    virtual void Set_Hide(int mode) = 0;
    virtual void Set_Show(int mode) = 0;
    // The map's jewel count shows `jewels` (the popups pass Info::Get_Jewel after a change).
    virtual void Set_Jewel(int jewels) = 0;
    // Opens the next queued lobby popup; the sale packages and friends popups call it whenever
    // they close.
    virtual void Popup_Show() = 0;
    // The hearts popup's refill: Set_Heart(5, true) sets the hearts, restarts the refill period
    // when `restart` is true, saves and redraws the heart bar.
    virtual void Set_Heart(int hearts, bool restart) = 0;
    // Seconds until the next heart; 0 when hearts are full.
    virtual float Get_Heart_Time() = 0;
    // After a language change: re-text what the map shows (its side panel).
    virtual void Refresh_Language() = 0;
    // The map's own social-login prompt, hearts popup and stage-entry popup (never null).
    virtual Popup_Facebook* Get_Popup_Facebook() = 0;
    virtual Popup_Heart* Get_Popup_Heart() = 0;
    virtual Play_Popup_Host* Get_Popup_Play() = 0;
};

// The event map.
class Event_Popup_Host : public Scene_Popup_Host {
public:
    // Same shape as the world map's; the event map may ignore the mode (0 or 2).
    virtual void Set_Hide(int mode) = 0;
    virtual void Set_Show(int mode) = 0;
    // Seconds until the next heart; 0 when hearts are full.
    virtual float Get_Heart_Time() = 0;
};

// The stage play scene.
class Stage_Popup_Host : public Scene_Popup_Host {
public:
    // Dims the stage and stops play input and the item bar (Set_Hide), or lifts the dimming and
    // resumes them unless the tutorial shows (Set_Show). Called by the item bar's item shop.
    virtual void Set_Hide() = 0;
    virtual void Set_Show() = 0;
    // Seconds until the next heart while the stage runs; 0 when hearts are full.
    virtual float Get_Heart_Time() = 0;
    // The scene's own popups (never null once the scene's loader has set them up).
    virtual Popup_Facebook* Get_Popup_Facebook() = 0;
    virtual Popup_Heart* Get_Popup_Heart() = 0;
    virtual Result_Success_Popup_Host* Get_Popup_Result_Success() = 0;
    virtual Result_Fail_Popup_Host* Get_Popup_Result_Fail() = 0;
};

// ---- popups that hold a shop popup ----

// The stage-entry popup on the world map (holds an item shop; the login prompt closes it).
class Play_Popup_Host {
public:
    virtual ~Play_Popup_Host() = default;
    // Hide or show the popup's board and menu while its item shop covers it. Set_Show also
    // redraws the boosters (they come back disarmed).
    virtual void Set_Hide() = 0;
    virtual void Set_Show() = 0;
    // True while the board or its item shop shows.
    virtual bool Get_Visible() const = 0;
    // Opens the popup for a stage (true) or closes it (false; the login prompt passes stage 0).
    virtual void Set_Visible(bool open, int stage) = 0;
};

// The event stage-entry popup on the event map (holds an item shop).
class Event_Play_Popup_Host {
public:
    virtual ~Event_Play_Popup_Host() = default;
    // Hide or show the board and menu while the item shop covers them; Set_Show also redraws
    // the boosters.
    virtual void Set_Hide() = 0;
    virtual void Set_Show() = 0;
};

// The continue offer over a stage that ran out of moves (holds a quick jewel offer).
class Fail_Popup_Host {
public:
    virtual ~Fail_Popup_Host() = default;
    // Hide the panel and disable its menu while the quick offer shows, and bring them back.
    virtual void Set_Hide() = 0;
    virtual void Set_Show() = 0;
    // The offer's jewel count shows `jewels` ("%d").
    virtual void Set_Jewel(int jewels) = 0;
};

// The stage-failed result popup (holds an item shop and a rank strip; the hearts popup and the
// login prompt cover it).
class Result_Fail_Popup_Host {
public:
    virtual ~Result_Fail_Popup_Host() = default;
    // Hide the built popup and its menu while its item shop covers it; Set_Show brings them
    // back, clears its three booster selections and redraws its booster buttons.
    virtual void Set_Hide() = 0;
    virtual void Set_Show() = 0;
    // True shows the popup again (pop-in, lose sound, "stagefail"); the hearts popup calls it
    // after it closed over the stage.
    virtual void Set_Visible(bool show) = 0;
    virtual bool Get_Visible() const = 0;
    // Once built: panel visibility, menu enabled state and the rank strip's Set_Visible all
    // follow the argument; before it is built, nothing.
    virtual void Set_Blank(bool show) = 0;
};

// The stage-clear result popup (holds a rank strip; the login prompt covers it).
class Result_Success_Popup_Host {
public:
    virtual ~Result_Success_Popup_Host() = default;
    virtual bool Get_Visible() const = 0;
    // As Result_Fail_Popup_Host::Set_Blank.
    virtual void Set_Blank(bool show) = 0;
};

// The stage's item bar (holds an item shop for the in-play items).
class Item_Bar_Popup_Host {
public:
    virtual ~Item_Bar_Popup_Host() = default;
    // Redraws the four item buttons with their counts.
    virtual void UpDate() = 0;
};
