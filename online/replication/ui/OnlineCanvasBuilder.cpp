/*
 * Builds the online menus, the error display and the in-game overlay in code, as trees of objects
 * with their components. Small helpers make single widgets, one function builds each menu panel,
 * and the three public methods put the parts under a root with its own Canvas. Each panel's
 * component gets Refs to the widgets it works with, and most buttons call back into that
 * component. Panels, popups and row templates start inactive. The sorting orders 5, 10 and 20
 * stack the overlay, the menus and the errors from bottom to top.
 */
#include "online/replication/ui/OnlineCanvasBuilder.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/UiLayout.h"
#include "online/replication/ui/OnlineModeChoose.h"
#include "online/replication/ui/OnlineModsCanvas.h"
#include "online/replication/ui/OnlineModsSwitchPanelButton.h"
#include "online/session/OnlinePlayFront.h"
#include "online/session/ui/LobbyStats.h"
#include "online/session/ui/OnlinePlayChatMessages.h"
#include "online/session/ui/OnlinePlayCreateGamePopup.h"
#include "online/session/ui/OnlinePlayDebugCommandsPanel.h"
#include "online/session/ui/OnlinePlayErrorPopup.h"
#include "online/session/ui/OnlinePlayFrontPanel.h"
#include "online/session/ui/OnlinePlayInGameChat.h"
#include "online/session/ui/OnlinePlayListOfRooms.h"
#include "online/session/ui/OnlinePlayOnError.h"
#include "online/session/ui/OnlinePlayOverlayChat.h"
#include "online/session/ui/OnlinePlayPasswordAskPopup.h"
#include "online/session/ui/OnlinePlayPlayersRow.h"
#include "online/session/ui/OnlinePlayRoomPanel.h"
#include "online/session/ui/OnlinePlayRoomRow.h"
#include "online/session/ui/OnlinePlayRoomsScrollView.h"
#include "online/session/ui/OnlinePlaySelectSavePopup.h"
#include "online/session/ui/OnlinePlayUsersCommandsItem.h"
#include "online/session/ui/OnlinePlayUsersCommandsPanel.h"
#include "online/session/ui/OnlinePlayUsersPanel.h"
#include "online/session/ui/OnlinePlayUsersPanelItem.h"
#include "online/session/ui/SlotItemOP.h"

namespace {

// The colours shared by all three canvases: kPanel for windows, kField for inputs and scroll
// areas, kControl for buttons and check marks, kRow for list rows. The alpha of 0.94 lets a little
// of the background show through a window.
const Color kPanel(0.07f, 0.09f, 0.12f, 0.94f);
const Color kField(0.16f, 0.18f, 0.22f, 1);
const Color kControl(0.2f, 0.45f, 0.75f, 1);
const Color kRow(0.13f, 0.15f, 0.2f, 1);

using UiLayout::Box;
using UiLayout::Label;
using UiLayout::Place;

// The click handler is a template parameter, so a lambda goes to the listener list without being
// wrapped first. The label object is named after the button: "JoinButton" gets "JoinButtonLabel".
template <class F>
Button* MakeButton(Transform* parent, const std::string& name, const std::string& caption, const Vector2& anchor,
                   const Vector2& position, F onClick, const Vector2& size = {170, 36}) {
    Button* button = UiLayout::MakeButton(parent, name, name + "Label", caption, anchor, position, size, kControl);
    button->onClick.AddListener(std::move(onClick));
    return button;
}

InputField* Field(Transform* parent, const std::string& name, const std::string& placeholder, const Vector2& anchor,
                  const Vector2& position, const Vector2& size = {300, 32}) {
    GameObject* go = Box(parent, name, anchor, position, size, kField);
    auto* field = go->AddComponent<InputField>();
    field->SetPlaceholder(placeholder);
    return field;
}

// The anchor is fixed at the top centre of the parent, so the position counts from there and a
// negative y goes down.
Toggle* MakeToggle(Transform* parent, const std::string& name, const std::string& caption, const Vector2& position) {
    GameObject* go = Box(parent, name, {0.5f, 1}, position, {28, 28}, kField);
    auto* toggle = go->AddComponent<Toggle>();
    GameObject* mark = Box(go->transform(), name + "Check", {0.5f, 0.5f}, {0, 0}, {18, 18}, kControl);
    // The toggle's graphic is the Image of the inner box, which serves as the check mark; the
    // outer box stays visible as its frame.
    toggle->graphic = Ref<Graphic>(mark->GetComponent<Image>());
    Label(go->transform(), name + "Caption", caption, {0, 0.5f}, {150, 0}, {240, 24});
    return toggle;
}

GameObject* Panel(Transform* parent, const std::string& name, const Vector2& size) {
    GameObject* panel = Box(parent, name, {0.5f, 0.5f}, {0, 0}, size, kPanel);
    // Switched off before the caller adds components. A component on an inactive object wakes only
    // when the object is activated, so the panel functions can fill its fields first.
    panel->SetActive(false);
    return panel;
}

// A scroll area with a content that grows downwards; returns the ScrollRect.
ScrollRect* Scroll(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& position,
                   const Vector2& size) {
    return UiLayout::ScrollArea(parent, name, anchor, position, size, kField);
}

// A text that grows with its lines inside a scroll area (chat windows).
Text* ScrollText(ScrollRect* scroll, const std::string& name) {
    RectTransform* content = scroll->content.get();
    Text* text = Label(content->transform(), name, "", {0, 1}, {6, -4}, {0, 0}, 15);
    // The anchors are stretched over the content, so sizeDelta is no longer a size but a
    // difference from the parent: in a content 340 wide the text is 328 wide. With the pivot at
    // the top left and the label's offset of 6 and -4, this leaves 6 free at each side and 4 above
    // and below.
    auto* rt = text->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = {-12, -8};
    // The content starts as tall as the view and grows with the lines (ChatLine::Append).
    return text;
}

// Wraps a raw pointer and deduces its type, so that the assignments below need not name it.
template <class T>
Ref<T> R(T* p) {
    return Ref<T>(p);
}

GameObject* ModeChoice(Transform* canvas) {
    GameObject* panel = Panel(canvas, "modeChoice", {420, 260});
    auto* choose = panel->AddComponent<OnlineModeChoose>();
    Label(panel->transform(), "ModeChoiceTitle", "Online", {0.5f, 1}, {0, -12}, {380, 30}, 20);
    // No lobby of its own: the build battle button opens nothing.
    Button* battle = MakeButton(panel->transform(), "BuildBattleButton", "Build battle", {0.5f, 1}, {0, -60}, [] {});
    // The click listener is empty because the switch is left to the component added to the button
    // in the next step.
    Button* play = MakeButton(panel->transform(), "OnlinePlayButton", "Online play", {0.5f, 1}, {0, -104}, [] {});
    // "front" is the object name that Front gives its panel, so the two strings have to stay the
    // same.
    play->gameObject()->AddComponent<OnlineModsSwitchPanelButton>()->PanelName = "front";
    choose->BuildBattle = R(battle->gameObject());
    choose->OnlinePlay = R(play->gameObject());
    choose->Message = R(Label(panel->transform(), "ModeChoiceMessage", "", {0.5f, 0}, {0, 20}, {380, 60}));
    return panel;
}

GameObject* Front(Transform* canvas) {
    GameObject* panel = Panel(canvas, "front", {420, 300});
    auto* front = panel->AddComponent<OnlinePlayFront>();
    auto* widgets = panel->AddComponent<OnlinePlayFrontPanel>();
    Label(panel->transform(), "FrontTitle", "Nickname and region", {0.5f, 1}, {0, -12}, {380, 30}, 20);
    // Two components share this object: one holds the widgets and takes the clicks, and it reaches
    // the other through this Ref.
    widgets->Front = R(front);
    widgets->NicknameField = R(Field(panel->transform(), "NicknameField", "Nickname", {0.5f, 1}, {0, -60}));
    GameObject* region = Box(panel->transform(), "RegionDropdown", {0.5f, 1}, {0, -104}, {300, 32}, kField);
    widgets->RegionDropdown = R(region->AddComponent<Dropdown>());
    // The buttons capture a Ref by value and test it on each click, so a click that arrives after
    // the component is gone does nothing. The other panels follow the same pattern.
    Ref<OnlinePlayFrontPanel> w(widgets);
    MakeButton(panel->transform(), "NextButton", "Connect", {0.5f, 0}, {-90, 20}, [w] {
        if (w) w->OnNextClicked();
    });
    MakeButton(panel->transform(), "BackButton", "Back", {0.5f, 0}, {90, 20}, [w] {
        if (w) w->OnBackClicked();
    });
    return panel;
}

// A bare notice with no component and no button, so the player cannot leave it from here; the
// switch to another panel has to come from elsewhere.
GameObject* Connecting(Transform* canvas) {
    GameObject* panel = Panel(canvas, "onlineplayConnecting", {360, 120});
    Label(panel->transform(), "ConnectingText", "Connecting...", {0.5f, 0.5f}, {0, 0}, {320, 40}, 20)
        ->SetAlignment(TextAnchor::MiddleCenter);
    return panel;
}

OnlinePlaySelectSavePopup* SelectSavePopup(Transform* parent) {
    GameObject* panel = Box(parent, "SelectSavePopup", {0.5f, 0.5f}, {0, 0}, {460, 420}, kPanel);
    panel->SetActive(false);
    auto* popup = panel->AddComponent<OnlinePlaySelectSavePopup>();
    Label(panel->transform(), "SelectSaveTitle", "Choose a save", {0.5f, 1}, {0, -10}, {420, 28}, 18);
    ScrollRect* scroll = Scroll(panel->transform(), "SaveList", {0.5f, 1}, {0, -46}, {420, 350});
    // The layout places the rows but leaves their height alone: with rows 52 high and a spacing of
    // 4, three saves take 3 * 52 + 2 * 4 = 164.
    auto* layout = scroll->content->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 4;
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    popup->ScrollView = R(scroll);
    popup->Content = R(scroll->content->transform());
    // Unlike the row template, this line is a child of the list's content, so the layout treats it
    // as a row whenever it is active.
    GameObject* empty = GameObject::Create("Empty", scroll->content->transform());
    Place(empty, {0.5f, 1}, {0, 0}, {400, 40});
    empty->AddComponent<Text>()->SetText("No saves");
    popup->EmptyRow = R(empty);
    // The row template, kept inactive outside the list.
    GameObject* row = Box(panel->transform(), "SaveRowTemplate", {0.5f, 1}, {0, 0}, {400, 52}, kRow);
    row->SetActive(false);
    // No listener is added here; the click has to be connected on the rows made from the template.
    row->AddComponent<Button>();
    auto* item = row->AddComponent<SlotItemOP>();
    item->Background = R(row->GetComponent<Image>());
    // Repeats the colour the row was built with, so that going back to the default restores the
    // look it started with. Change both together.
    item->DefaultColor = kRow;
    item->SaveNameText = R(Label(row->transform(), "SaveName", "", {0, 1}, {110, -4}, {210, 22}));
    item->DateText = R(Label(row->transform(), "SaveDate", "", {0, 0}, {110, 4}, {210, 20}, 13));
    item->SizeText = R(Label(row->transform(), "SaveSize", "", {1, 0.5f}, {-50, 0}, {90, 22}, 13));
    popup->RowTemplate = R(row);
    Ref<OnlinePlaySelectSavePopup> self(popup);
    MakeButton(panel->transform(), "CloseSelectSaveButton", "Close", {0.5f, 1}, {150, -8}, [self] {
        if (self) self->Close();
    }, {100, 28});
    return popup;
}

OnlinePlayCreateGamePopup* CreatePopup(Transform* parent) {
    GameObject* panel = Box(parent, "CreatePopup", {0.5f, 0.5f}, {0, 0}, {480, 440}, kPanel);
    panel->SetActive(false);
    auto* popup = panel->AddComponent<OnlinePlayCreateGamePopup>();
    // Taken early because the toggle, the buttons and the save popup below all need a way back to
    // this popup.
    Ref<OnlinePlayCreateGamePopup> p(popup);
    Label(panel->transform(), "CreateTitle", "Create a game", {0.5f, 1}, {0, -10}, {440, 28}, 18);
    ScrollRect* form = Scroll(panel->transform(), "CreateForm", {0.5f, 1}, {0, -44}, {460, 380});
    popup->ScrollView = R(form);
    // The form has no layout group: each row sits at a fixed distance from the top, from -8 down
    // to -250. A new row in between means moving all those below it.
    Transform* f = form->content->transform();
    popup->GameNameInputField = R(Field(f, "GameNameField", "Room name", {0.5f, 1}, {0, -8}));
    GameObject* max = Box(f, "MaxPlayersDropdown", {0.5f, 1}, {0, -48}, {300, 32}, kField);
    auto* dropdown = max->AddComponent<Dropdown>();
    // The entries are texts, and their index is not the number of players: index 0 is "2" and
    // index 3 is "6". Code that reads the choice has to go through the text or an equal table.
    dropdown->AddOptions({"2", "3", "4", "6", "8"});
    popup->MaxPlayersDropdown = R(dropdown);
    Toggle* usePassword = MakeToggle(f, "UsePasswordToggle", "Password", {-120, -90});
    // The new value is not passed on, as OnUsePasswordChanged takes no argument.
    usePassword->onValueChanged.AddListener([p](bool) {
        if (p) p->OnUsePasswordChanged();
    });
    popup->UsePasswordToggle = R(usePassword);
    InputField* password = Field(f, "PasswordField", "", {0.5f, 1}, {0, -126});  // the toggle names it
    password->SetContentType(InputContentType::Password);
    popup->PasswordInputField = R(password);
    popup->AllowModsToggle = R(MakeToggle(f, "AllowModsToggle", "Allow mods", {-120, -166}));
    Button* choose = MakeButton(f, "SelectSaveButton", "Select a save", {0.5f, 1}, {0, -206}, [p] {
        if (p) p->OnSaveSelect();
    }, {300, 36});
    // The label that MakeButton placed under the button is kept, so that the popup can change the
    // caption.
    popup->SlotSelectButtonText = R(choose->GetComponentInChildren<Text>(true));
    // Only the Create button lies inside this group. Close is a child of the form at the same
    // height, 90 to the right of the centre where Create is 90 to the left, so hiding the group
    // leaves Close usable.
    GameObject* rest = GameObject::Create("CreateRest", f);
    Place(rest, {0.5f, 1}, {0, -250}, {440, 60});
    MakeButton(rest->transform(), "CreateGameButton", "Create", {0.5f, 1}, {-90, 0}, [p] {
        if (p) p->OnCreateClick();
    });
    popup->Rest = R(rest);
    MakeButton(f, "CloseCreateButton", "Close", {0.5f, 1}, {90, -250}, [p] {
        if (p) p->OnCloseClick();
    });
    // Made under the same parent and after this popup, so that it is drawn over it. The two know
    // each other: the save popup gets the component, this one the other's object. As they are
    // siblings, hiding one does not hide the other.
    OnlinePlaySelectSavePopup* saves = SelectSavePopup(parent);
    saves->CreateGamePopup = p;
    popup->SelectSavePopup = R(saves->gameObject());
    return popup;
}

GameObject* ListOfRooms(Transform* canvas) {
    GameObject* panel = Panel(canvas, "onlineplayListOfRooms", {640, 520});
    auto* list = panel->AddComponent<OnlinePlayListOfRooms>();
    // The Join, Create and Exit buttons and the password popup all go back to the list through
    // this Ref.
    Ref<OnlinePlayListOfRooms> l(list);
    Label(panel->transform(), "RoomsTitle", "Rooms", {0.5f, 1}, {0, -10}, {600, 28}, 20);
    list->NicknameText = R(Label(panel->transform(), "NicknameText", "", {0, 1}, {160, -44}, {300, 24}));
    ScrollRect* scroll = Scroll(panel->transform(), "RoomsScrollView", {0.5f, 1}, {0, -76}, {600, 320});
    auto* recycling = scroll->gameObject()->AddComponent<RecyclingListView>();
    // Must match the height of the row template below. With the spacing of 4 a new row starts
    // every 74, so the view of 320 shows four whole rows (4 * 70 + 3 * 4 = 292) and part of a
    // fifth.
    recycling->itemHeight = 70;
    recycling->spacing = 4;
    GameObject* row = Box(panel->transform(), "RoomRowTemplate", {0.5f, 1}, {0, 0}, {600, 70}, kRow);
    // The template stays inactive and outside the scrolled content; the list view gets it as
    // itemTemplate below, when its texts have been connected.
    row->SetActive(false);
    row->AddComponent<Button>();
    auto* r = row->AddComponent<OnlinePlayRoomRow>();
    GameObject* selection = Box(row->transform(), "RoomRowSelection", {0, 0.5f}, {4, 0}, {6, 62}, Color(1, 0.77f, 0.03f, 1));
    r->Selection = R(selection);
    r->GameNameText = R(Label(row->transform(), "RoomGameName", "", {0, 1}, {14, -4}, {280, 62}, 14));
    r->PasswordText = R(Label(row->transform(), "RoomPassword", "", {0.5f, 0.5f}, {20, 0}, {130, 24}, 14));
    r->CreatorText = R(Label(row->transform(), "RoomCreator", "", {0.5f, 0.5f}, {170, 0}, {100, 24}, 14));
    r->PlayersText = R(Label(row->transform(), "RoomPlayers", "", {1, 0.5f}, {-10, 0}, {60, 24}, 14));
    recycling->itemTemplate = R(row);
    // Sits on the same object as the RecyclingListView, so it can find that as a neighbour
    // component.
    auto* view = scroll->gameObject()->AddComponent<OnlinePlayRoomsScrollView>();
    list->RoomsScrollView = R(view);
    MakeButton(panel->transform(), "JoinButton", "Join", {0.5f, 0}, {-190, 56}, [l] {
        if (l) l->JoinAndCheckPass();
    });
    MakeButton(panel->transform(), "CreateButton", "Create", {0.5f, 0}, {0, 56}, [l] {
        if (l) l->Create();
    });
    MakeButton(panel->transform(), "ExitButton", "Exit", {0.5f, 0}, {190, 56}, [l] {
        if (l) l->Exit();
    });
    Text* stats = Label(panel->transform(), "LobbyStatsText", "", {0, 0}, {160, 4}, {300, 48}, 11);
    // The component sits on the very text it writes to and gets a Ref to it.
    stats->gameObject()->AddComponent<LobbyStats>()->Stats = R(stats);

    // Popups over the list: create, save choice, password, error.
    list->CreatePopup = R(CreatePopup(panel->transform())->gameObject());

    // Built before the password popup, which gets a Ref to it for its own messages.
    GameObject* error = Box(panel->transform(), "ErrorPopup", {0.5f, 0.5f}, {0, 0}, {360, 140}, kPanel);
    error->SetActive(false);
    auto* errorPopup = error->AddComponent<OnlinePlayErrorPopup>();
    errorPopup->Message = R(Label(error->transform(), "ErrorPopupMessage", "", {0.5f, 1}, {0, -16}, {320, 60}));
    // Closing needs no component, so the button holds the object itself and only hides it.
    Ref<GameObject> e(error);
    MakeButton(error->transform(), "ErrorPopupClose", "OK", {0.5f, 0}, {0, 12}, [e] {
        if (e) e->SetActive(false);
    }, {120, 32});

    GameObject* ask = Box(panel->transform(), "AskPassPopup", {0.5f, 0.5f}, {0, 0}, {360, 160}, kPanel);
    ask->SetActive(false);
    auto* askPopup = ask->AddComponent<OnlinePlayPasswordAskPopup>();
    Label(ask->transform(), "AskPassTitle", "Password", {0.5f, 1}, {0, -10}, {320, 26}, 18);
    InputField* password = Field(ask->transform(), "AskPassField", "Password", {0.5f, 1}, {0, -50});
    password->SetContentType(InputContentType::Password);
    askPopup->PasswordField = R(password);
    // The password popup gets both ends it works with: the error popup for messages and the list
    // for the join.
    askPopup->ErrorPopup = R(errorPopup);
    askPopup->ListOfRooms = l;
    Ref<OnlinePlayPasswordAskPopup> a(askPopup);
    MakeButton(ask->transform(), "AskPassJoin", "Join", {0.5f, 0}, {-80, 14}, [a] {
        if (a) a->OnJoinClicked();
    }, {140, 34});
    MakeButton(ask->transform(), "AskPassCancel", "Cancel", {0.5f, 0}, {80, 14}, [a] {
        // Cancel only hides the popup; the text typed so far is not cleared here.
        if (a) a->gameObject()->SetActive(false);
    }, {140, 34});
    list->AskPassPopup = a;
    return panel;
}

GameObject* RoomPanel(Transform* canvas) {
    GameObject* panel = Panel(canvas, "onlineplayRoomPanel", {720, 520});
    auto* room = panel->AddComponent<OnlinePlayRoomPanel>();
    Ref<OnlinePlayRoomPanel> rp(room);
    room->HostName = R(Label(panel->transform(), "HostNameText", "", {0, 1}, {16, -16}, {320, 24}));
    room->GameName = R(Label(panel->transform(), "GameNameText", "", {0, 1}, {16, -42}, {320, 24}));
    room->MaxPlayers = R(Label(panel->transform(), "MaxPlayersText", "", {0, 1}, {16, -68}, {320, 24}));
    room->Password = R(Label(panel->transform(), "PasswordText", "", {0, 1}, {16, -94}, {320, 24}));
    GameObject* players = Box(panel->transform(), "PlayersContent", {0, 1}, {170, -128}, {320, 300}, kField);
    // With the pivot at the top centre the box hangs down from -128 and spans 10 to 330 from the
    // panel's left edge, since 170 is its middle and 320 its width.
    players->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    auto* layout = players->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 4;
    layout->childForceExpandHeight = false;
    room->Content = R(players->transform());
    // Lies beside the players list and not in it, so that the layout group does not count the
    // template as a player.
    GameObject* row = Box(panel->transform(), "PlayerRowTemplate", {0.5f, 1}, {0, 0}, {320, 36}, kRow);
    row->SetActive(false);
    auto* playerRow = row->AddComponent<OnlinePlayPlayersRow>();
    Text* nick = Label(row->transform(), "PlayerRowName", "", {0, 0.5f}, {10, 0}, {200, 28});
    playerRow->Player = R(nick);
    // The click does nothing yet. The row component gets the button's object, through which it can
    // be shown, hidden and connected for each player.
    Button* kick = MakeButton(row->transform(), "KickButton", "Kick", {1, 0.5f}, {-6, 0}, [] {}, {90, 28});
    playerRow->KickButton = R(kick->gameObject());
    room->PlayerRowTemplate = R(row);
    // The room keeps a Ref to Start, but not to Exit, so it is Start that it can show or hide to
    // suit the player.
    room->StartButton = R(MakeButton(panel->transform(), "StartButton", "Start", {0.5f, 0}, {-120, 20}, [rp] {
        if (rp) rp->OnStartGameClicked();
    }));
    MakeButton(panel->transform(), "ExitRoomButton", "Exit", {0.5f, 0}, {120, 20}, [rp] {
        if (rp) rp->OnExitGameClicked();
    });

    // The waiting room's chat.
    GameObject* chatObject = GameObject::Create("RoomChat", panel->transform());
    // Place returns the RectTransform, so the pivot can be set in the same step. Counted from the
    // right edge the chat spans 10 to 350, which in a panel 720 wide starts at 370, clear of the
    // players list that ends at 330.
    Place(chatObject, {1, 1}, {-180, -16}, {340, 400})->pivot = {0.5f, 1};
    auto* chat = chatObject->AddComponent<OnlinePlayChatMessages>();
    ScrollRect* scroll = Scroll(chatObject->transform(), "RoomChatScroll", {0.5f, 1}, {0, 0}, {340, 340});
    chat->ScrollRect = R(scroll);
    // The text is made inside the scroll area's content, so it must come after the scroll area.
    chat->Messages = R(ScrollText(scroll, "RoomChatMessages"));
    chat->InputField = R(Field(chatObject->transform(), "RoomChatInput", "Message", {0, 0}, {0, 20}, {240, 32}));
    Ref<OnlinePlayChatMessages> c(chat);
    MakeButton(chatObject->transform(), "RoomChatSend", "Send", {1, 0}, {0, 20}, [c] {
        if (c) c->OnSendClicked();
    }, {90, 32});
    return panel;
}

}  // namespace

GameObject* OnlineCanvasBuilder::BuildCanvas() {
    GameObject* root = GameObject::Create("OnlineModsCanvas");
    // Switched off before anything is added, so nothing below it wakes while the tree is still
    // being connected. The caller gets it inactive and has to activate it.
    root->SetActive(false);
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<Canvas>()->SetSortingOrder(10);
    Transform* t = root->transform();
    GameObject* modeChoice = ModeChoice(t);
    auto* canvas = root->AddComponent<OnlineModsCanvas>();
    // Front is the mode choice, the first thing shown, and not the panel named "front"; that one
    // comes first in Panels.
    canvas->Front = R(modeChoice);
    canvas->Panels = {R(Front(t)), R(Connecting(t)), R(ListOfRooms(t)), R(RoomPanel(t))};
    return root;
}

GameObject* OnlineCanvasBuilder::BuildErrorDisplay() {
    GameObject* root = GameObject::Create("OnlineErrors");
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<Canvas>()->SetSortingOrder(20);
    // This root stays active, unlike that of BuildCanvas, so the component is awake while its
    // panel is hidden. It also wakes before the fields below are set, so its Awake cannot count on
    // them.
    auto* onError = root->AddComponent<OnlinePlayOnError>();
    GameObject* panel = Box(root->transform(), "ErrorPanel", {0.5f, 0.5f}, {0, 0}, {400, 180}, kPanel);
    panel->SetActive(false);
    onError->ErrorPanel = R(panel);
    onError->Caption = R(Label(panel->transform(), "ErrorCaption", "", {0.5f, 1}, {0, -12}, {360, 28}, 18));
    onError->Message = R(Label(panel->transform(), "ErrorMessage", "", {0.5f, 1}, {0, -48}, {360, 70}));
    // OK only hides the panel, so the same one can be shown again for the next error.
    Ref<GameObject> p(panel);
    MakeButton(panel->transform(), "ErrorPanelClose", "OK", {0.5f, 0}, {0, 12}, [p] {
        if (p) p->SetActive(false);
    }, {120, 32});
    return root;
}

GameObject* OnlineCanvasBuilder::BuildGameHud() {
    GameObject* root = GameObject::Create("OnlineGameHud");
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<Canvas>()->SetSortingOrder(5);
    Transform* t = root->transform();

    // Created before the chat window: Awake of the chat hides its window.
    auto* overlay = root->AddComponent<OnlinePlayOverlayChat>();
    overlay->MessagesText = R(Label(t, "OverlayChatText", "", {0, 1}, {230, -120}, {440, 220}, 15));

    // The window and the chat component are on separate objects. Hiding the window therefore
    // leaves the component's object active, and the Chat button can bring the window back.
    GameObject* window = Box(t, "GameChatWindow", {1, 0}, {-200, 240}, {380, 300}, kPanel);
    GameObject* chatObject = GameObject::Create("GameChat", t);
    // The object only carries the component and has nothing to draw, so its size does not matter.
    Place(chatObject, {1, 0}, {0, 0}, {10, 10});
    ScrollRect* scroll = Scroll(window->transform(), "GameChatScroll", {0.5f, 1}, {0, -6}, {360, 240});
    InputField* input = Field(window->transform(), "GameChatInput", "Message", {0, 0}, {10, 10}, {250, 32});
    OnlinePlayInGameChat* chat = nullptr;
    {
        // Fields first, then the component wakes with them set.
        chatObject->SetActive(false);
        chat = chatObject->AddComponent<OnlinePlayInGameChat>();
        chat->Window = R(window);
        chat->ScrollRect = R(scroll);
        chat->Messages = R(ScrollText(scroll, "GameChatMessages"));
        chat->InputField = R(input);
        chatObject->SetActive(true);
    }
    // Taken after the block above, when chat points to the component; a Ref made earlier would
    // hold null.
    Ref<OnlinePlayInGameChat> c(chat);
    MakeButton(window->transform(), "GameChatSend", "Send", {1, 0}, {-10, 10}, [c] {
        if (c) c->OnSendClicked();
    }, {90, 32});
    // The toggles sit along the top edge, clear of the build screen's bar and look-at buttons.
    MakeButton(t, "GameChatToggle", "Chat", {1, 1}, {-70, -26}, [c] {
        if (c) c->Toggle();
    }, {110, 36});

    // The players list and the commands for one of them.
    GameObject* commands = Box(t, "UsersCommandsPanel", {0.5f, 0.5f}, {230, 0}, {260, 200}, kPanel);
    // Built before the players list, which gets a Ref to it as its CommandsPanel.
    commands->SetActive(false);
    auto* commandsPanel = commands->AddComponent<OnlinePlayUsersCommandsPanel>();
    commandsPanel->Caption = R(Label(commands->transform(), "UsersCommandsCaption", "", {0.5f, 1}, {0, -10}, {230, 26}));
    GameObject* commandContent = GameObject::Create("UsersCommandsContent", commands->transform());
    // The pivot at the top centre makes the list start 44 below the panel's top edge, under the
    // caption, and fill downwards.
    Place(commandContent, {0.5f, 1}, {0, -44}, {230, 140})->pivot = {0.5f, 1};
    // Without this setting a few commands would be stretched over the full height instead of
    // keeping their own.
    commandContent->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    commandsPanel->Content = R(commandContent->transform());
    GameObject* command = Box(commands->transform(), "CommandTemplate", {0.5f, 1}, {0, 0}, {220, 34}, kControl);
    command->SetActive(false);
    command->AddComponent<Button>();
    command->AddComponent<OnlinePlayUsersCommandsItem>()->Text =
        R(Label(command->transform(), "CommandLabel", "", {0.5f, 0.5f}, {0, 0}, {210, 28}));
    commandsPanel->CommandTemplate = R(command);

    GameObject* users = Box(t, "UsersPanel", {0.5f, 0.5f}, {-150, 0}, {280, 320}, kPanel);
    // Inactive before its component is added, so that the content, the template and the commands
    // panel are all set when it first wakes.
    users->SetActive(false);
    auto* usersPanel = users->AddComponent<OnlinePlayUsersPanel>();
    GameObject* content = GameObject::Create("UsersContent", users->transform());
    Place(content, {0.5f, 1}, {0, -10}, {260, 300})->pivot = {0.5f, 1};
    content->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    usersPanel->Content = R(content->transform());
    GameObject* item = Box(users->transform(), "UserItemTemplate", {0.5f, 1}, {0, 0}, {250, 34}, kRow);
    item->SetActive(false);
    item->AddComponent<Button>();
    item->AddComponent<OnlinePlayUsersPanelItem>()->Text =
        R(Label(item->transform(), "UserItemLabel", "", {0.5f, 0.5f}, {0, 0}, {240, 28}));
    usersPanel->ItemTemplate = R(item);
    usersPanel->CommandsPanel = R(commandsPanel);
    Ref<GameObject> u(users), cp(commands);
    // The three buttons along the top are 110 wide and 120 apart, at -70, -190 and -310, which
    // leaves a gap of 10 between them. A fourth would go to -430.
    MakeButton(t, "PlayersButton", "Players", {1, 1}, {-190, -26}, [u, cp] {
        if (!u) return;
        // Holds the new state, read before the switch. Closing the list also closes the commands,
        // which would otherwise stay open for a player no longer in view; opening it leaves them
        // closed until one is chosen.
        const bool open = !u->activeSelf();
        u->SetActive(open);
        if (!open && cp) cp->SetActive(false);
    }, {110, 36});

    // The debug commands on the block in view.
    GameObject* debug = Box(t, "DebugPanel", {0, 0.5f}, {150, 0}, {260, 170}, kPanel);
    // As with the players list, the panel is inactive while its component is added and filled.
    debug->SetActive(false);
    auto* debugPanel = debug->AddComponent<OnlinePlayDebugCommandsPanel>();
    GameObject* debugContent = GameObject::Create("DebugContent", debug->transform());
    Place(debugContent, {0.5f, 1}, {0, -10}, {240, 150})->pivot = {0.5f, 1};
    debugContent->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    debugPanel->Content = R(debugContent->transform());
    GameObject* debugCommand = Box(debug->transform(), "DebugCommandTemplate", {0.5f, 1}, {0, 0}, {230, 34}, kControl);
    debugCommand->SetActive(false);
    debugCommand->AddComponent<Button>();
    // The same row component as in the players' commands, so a change to it affects both lists.
    debugCommand->AddComponent<OnlinePlayUsersCommandsItem>()->Text =
        R(Label(debugCommand->transform(), "DebugCommandLabel", "", {0.5f, 0.5f}, {0, 0}, {220, 28}));
    debugPanel->CommandTemplate = R(debugCommand);
    Ref<GameObject> d(debug);
    MakeButton(t, "DebugButton", "Debug", {1, 1}, {-310, -26}, [d] {
        // A plain flip of the present state, independent of the other two panels; all of them can
        // be open at once.
        if (d) d->SetActive(!d->activeSelf());
    }, {110, 36});
    return root;
}
