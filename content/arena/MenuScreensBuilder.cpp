/*
 * Builds the widgets of the settings, credits, privacy, sponsored clip and skin carousel screens
 * and ties them to the components that run them. Build registers the pictures, reads the look from
 * a JSON file once and then fills the screens it finds in the list it is given. Each builder
 * stores its labels, buttons and animators in a component, and most buttons get a listener that
 * calls back into that component. Settings must be built before credits, because the credits'
 * close button calls the settings component; the services must exist before the privacy card.
 */
#include "content/arena/MenuScreensBuilder.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "content/arena/ArenaContext.h"
#include "content/arena/MenuIcons.h"
#include "game/menus/CarouselLocks.h"
#include "game/menus/MenuSettings.h"
#include "game/menus/ShaderManager.h"
#include "game/menus/SkinSelection.h"
#include "game/presentation/SkinManager.h"
#include "game/services/AdsManager.h"
#include "game/services/ServiceManager.h"
#include "game/services/SponsoredClip.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Font.h"
#include "platform/render/MeshOnDemand.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/DataFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleLook.h"

namespace arena {
namespace {

using Look = ScreenParts::Look;
using Screen = ScreenParts::Screen;

constexpr const char* kLookFile = "ui/menus.json";

// Anchors are fractions of the parent with y pointing up, so an offset from kTop is negative to
// move down and one from kBottom positive to move up.
const glm::vec2 kCenter{0.5f, 0.5f};
const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec2 kBottom{0.5f, 0.0f};

// What a designer tunes on these screens, from assets/ui/menus.json.
struct MenuLook {
    Look look;  // colours (and the screen timings, unused here)
    // This value and the two below stand when the file does not have their key.
    float sponsoredClipSeconds = 6.0f;
    // The swing to each side: 20 turns a model from -20 to 20 degrees.
    float swayDegrees = 20.0f;
    // The time of one swing from side to side. There and back takes twice as long, so 3 gives a
    // loop of 6 seconds.
    float swaySeconds = 3.0f;
    // The credits' lists: a name and its licence; a font entry also names the file it is for.
    struct Credit {
        std::string name;
        std::string licence;
        std::string file;  // fonts: a part of the font file's name
    };
    std::vector<Credit> libraries;
    std::vector<Credit> fonts;

    glm::vec4 Color(const char* name) const { return look.Color(name); }
};

// A credits list: each entry a name and its licence; a font entry also names its file.
std::vector<MenuLook::Credit> ReadCredits(DataFile& file, const nlohmann::json& credits, const char* key) {
    std::vector<MenuLook::Credit> out;
    const nlohmann::json* list = file.Array(credits, key, DataFile::Has(credits, key));
    // A null list ends the loop at once, and the caller gets an empty list of credits.
    for (size_t i = 0; list != nullptr && i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        MenuLook::Credit credit;
        // Name and licence are both required. The file is optional, but an entry whose file is
        // present and cannot be read is dropped as a whole, not kept without it.
        if (!file.Text(entry, "name", credit.name) || !file.Text(entry, "licence", credit.licence) ||
            (DataFile::Has(entry, "file") && !file.Text(entry, "file", credit.file))) {
            // The index is the entry's place in the JSON list, not in the result, so the report
            // still points at the right entry after earlier ones were left out.
            file.Problem(std::string("credits.") + key + "[" + std::to_string(i) + "]", "entry left out");
            continue;
        }
        out.push_back(std::move(credit));
    }
    return out;
}

MenuLook ReadMenuLook(DataFile& file) {
    MenuLook out;
    out.look = ScreenParts::ReadLook(file);
    const nlohmann::json& root = file.Root();
    // Each optional key is tested before it is read, so leaving one out is not a problem to report
    // and the value set in MenuLook stays.
    if (DataFile::Has(root, "sponsoredClipSeconds")) {
        file.Float(root, "sponsoredClipSeconds", 1.0f, 30.0f, out.sponsoredClipSeconds);
    }
    if (const nlohmann::json* credits = file.Object(root, "credits", DataFile::Has(root, "credits"))) {
        out.libraries = ReadCredits(file, *credits, "libraries");
        out.fonts = ReadCredits(file, *credits, "fonts");
    }
    if (const nlohmann::json* carousel = file.Object(root, "carousel", DataFile::Has(root, "carousel"))) {
        if (DataFile::Has(*carousel, "swayDegrees")) {
            file.Float(*carousel, "swayDegrees", 0.0f, 180.0f, out.swayDegrees);
        }
        if (DataFile::Has(*carousel, "swaySeconds")) {
            // The lower bound is above zero because the sway clip lasts twice this time and needs
            // some length between its keys.
            file.Float(*carousel, "swaySeconds", 0.1f, 600.0f, out.swaySeconds);
        }
    }
    return out;
}

const MenuLook& LoadMenuLook() {
    // The file is read on the first call and kept for the rest of the run, so edits to it show
    // after a restart. The returned reference stays valid for as long as the program runs.
    static const MenuLook look = [] {
        DataFile file(kLookFile);
        MenuLook read = ReadMenuLook(file);
        // Problems are gathered during the whole read and logged as one report; the look is used
        // either way.
        if (!file.Clean()) {
            Log::Line("MENUS " + file.Report("the default look is used where it is wrong"));
        }
        return read;
    }();
    return look;
}

// --- Widgets ---------------------------------------------------------------

Sprite Icon(MenuIcons::Index index) {
    // The enum value is the sprite's index in the sheet, so the two orders have to stay the same.
    return Sprite{MenuIcons::kSheet, static_cast<int>(index)};
}

// The zero size is only a start, as Stretch then ties the image to its parent's edges. Touches are
// left as MakeImage set them: the dim layer relies on catching them, while the progress fill turns
// them off itself.
Image* Stretched(GameObject* parent, const std::string& name, const glm::vec4& color) {
    Image* image =
        ScreenParts::MakeImage(parent, name, kCenter, glm::vec2(0.0f), glm::vec2(0.0f), color);
    RectTransform::Ensure(image->Owner())->Stretch();
    return image;
}

Image* Picture(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, MenuIcons::Index icon, const glm::vec4& color) {
    Image* image = ScreenParts::MakeImage(parent, name, anchor, position, size, color);
    image->sprite = Icon(icon);
    // Pictures lie on top of buttons and panels, so they must let a touch through to what is below
    // them.
    image->raycastTarget = false;
    return image;
}

Text* Label(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
            glm::vec2 size, float fontSize, const glm::vec4& color, const char* term = nullptr) {
    Text* text = ScreenParts::MakeText(parent, name, anchor, position, size, fontSize, color);
    // Without a term the text is left for the caller or a component to write. With one it is
    // translated a single time, while the screen is built.
    if (term != nullptr) {
        text->SetText(Localization::Get(term));
    }
    return text;
}

// A button in the screens' shared look: capsules (a square one is round) with a lip; a
// rounded row without one. Its label or icon goes on top.
Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, MenuIcons::Index shape,
                   const glm::vec4& color) {
    // Every shape except Panel takes this path, so Disc and Pill give the same capsule. A Disc
    // button is round only because its callers pass a square size, such as 140 by 140.
    if (shape != MenuIcons::Panel) {
        return ScreenParts::MakeButton(parent, name, anchor, position, size, color, "", 40.0f,
                                       glm::vec4(1.0f), ScreenParts::Pill);
    }
    Image* back = ScreenParts::MakePanel(parent, name, anchor, position, size, color);
    // The button is hit through its own panel, so the panel has to take touches.
    back->raycastTarget = true;
    auto* button = back->Owner()->AddComponent<Button>();
    button->targetGraphic = back;
    ScreenParts::StyleButton(button, color);
    return button;
}

// The button's label: the one the shared button made, or a new one.
Text* ButtonLabel(Button* button, const char* term, float fontSize, const glm::vec4& color) {
    // The child is looked up by name so that the text made by the shared button is used again
    // instead of a second one being laid over it. A button without such a child gets a new label,
    // 20 pixels in from each side and 5 from top and bottom.
    GameObject* object = button->Owner()->Find("Label");
    Text* text = object != nullptr ? object->GetComponent<Text>() : nullptr;
    if (text == nullptr) {
        const glm::vec2 size = RectTransform::Ensure(button->Owner())->sizeDelta;
        text = Label(button->Owner(), "Label", kCenter, glm::vec2(0.0f),
                     size - glm::vec2(40.0f, 10.0f), fontSize, color);
    }
    // Set on both paths, so a label looks the same whichever way it came about. It stays on one
    // line and shrinks to fit, because the length of a translation is not known in advance.
    text->SetText(Localization::Get(term));
    text->fontSize = fontSize;
    text->color = color;
    text->wordWrap = false;
    text->shrinkToFit = true;
    return text;
}

void ButtonIcon(Button* button, MenuIcons::Index icon, float size, const glm::vec4& color) {
    Picture(button->Owner(), "Icon", kCenter, glm::vec2(0.0f), glm::vec2(size), icon, color);
}

// Every dialog's card: tall enough that no widget of the main menu below peeks out around it.
constexpr glm::vec2 kDialog{940.0f, 1700.0f};

// A centred card over a dimmed screen, with its title; the widgets go on the card.
GameObject* MakeCard(const Screen& screen, const MenuLook& ml, glm::vec2 size,
                     const char* titleTerm) {
    Stretched(screen.panel, "Dim", ml.Color("dim"));  // also keeps touches from the screens below
    // The shadow has the card's size and sits 16 lower, so it shows along the bottom edge. The dim
    // layer, the shadow and the card are made in the order in which they lie over each other.
    ScreenParts::MakeShadow(screen.panel, "Shadow", kCenter, {0.0f, -16.0f}, size);
    Image* card = ScreenParts::MakePanel(screen.panel, "Card", kCenter, glm::vec2(0.0f), size,
                                         ml.Color("card"));
    // Centred under the top edge with 40 pixels free on either side: a card 940 wide gives a title
    // 860 wide.
    Label(card->Owner(), "Title", kTop, {0.0f, -110.0f}, {size.x - 80.0f, 110.0f}, 76.0f,
          ml.Color("title"), titleTerm);
    // The card is returned, not the screen's panel, so callers place widgets from the card's own
    // centre or edges. With kDialog the top edge is 850 above that centre.
    return card->Owner();
}

// --- Skin carousel -----------------------------------------------------------

// The lock hangs on the lower half of the skin's body, so the face above it still shows whose
// skin it is.
const glm::vec3 kLockOnModel{0.0f, -0.3f, 0.0f};

// The lock pops in over a locked skin ("show") and bursts away over an open one ("hide");
// "stay" holds whatever it shows.
Animator* BuildLock(GameObject* parent, const MenuLook& ml) {
    // Placed on the model under view every frame (CarouselLocks), so its position here is a start.
    Image* lock = Picture(parent, "Lock", kCenter, glm::vec2(0.0f), {170.0f, 170.0f},
                          MenuIcons::Lock, ml.Color("lock"));
    GameObject* object = lock->Owner();
    // Both clips fade between this colour and the same colour at zero alpha, so the tint does not
    // shift during the fade.
    const glm::vec4 shown = lock->color;
    const glm::vec4 clear{shown.r, shown.g, shown.b, 0.0f};
    // The lock starts clear, so it is not seen before a clip has shown it.
    lock->color = clear;
    auto* animator = object->AddComponent<Animator>();
    // A clip with no tracks writes nothing, which is why the scale and colour left by the last
    // clip hold while it runs.
    animator->AddState("stay", AnimationClip(0.0f));
    AnimationClip show(0.3f);
    // The scale falls from 1.6 to 1 and overshoots a little on the way, while the colour is full
    // after 0.2 of the 0.3 seconds. The setters keep plain pointers to the lock, which is also the
    // object that carries the animator.
    show.AddVec3([object](const glm::vec3& s) { object->SetLocalScale(s); },
                 {{0.0f, glm::vec3(1.6f), Ease::OutBack}, {0.3f, glm::vec3(1.0f)}});
    show.AddColor([lock](const glm::vec4& c) { lock->color = c; },
                  {{0.0f, clear, Ease::EaseOut}, {0.2f, shown}});
    animator->AddState("show", std::move(show));
    // The reverse grows instead of shrinking: the lock swells to 1.8 while it fades, and is clear
    // exactly when the scale ends.
    AnimationClip hide(0.3f);
    hide.AddVec3([object](const glm::vec3& s) { object->SetLocalScale(s); },
                 {{0.0f, glm::vec3(1.0f), Ease::EaseOut}, {0.3f, glm::vec3(1.8f)}});
    hide.AddColor([lock](const glm::vec4& c) { lock->color = c; },
                  {{0.0f, shown, Ease::EaseIn}, {0.3f, clear}});
    animator->AddState("hide", std::move(hide));
    // These transitions start from any state, so a quick step through the row can turn a lock that
    // is still appearing into one that bursts away.
    animator->AddAnyStateTransition("show", "show", false);
    animator->AddAnyStateTransition("hide", "hide", false);
    // Left switched off, so building the screen does not start a clip.
    animator->SetEnabled(false);
    return animator;
}

// Locked skins stand in the row dimmed, and the lock symbol sits on the one under view.
void AddCarouselLocks(GameObject* models, const std::vector<GameObject*>& placed,
                      const MenuLook& ml, ShaderManager* shaders) {
    auto* locks = models->AddComponent<CarouselLocks>();
    for (GameObject* model : placed) {
        MeshRenderer* renderer = model->GetComponent<MeshRenderer>();
        // A model without a renderer is stored as null instead of being passed over, so the index
        // in this list stays the skin's number.
        locks->models.push_back(renderer);
        // The first renderer found supplies the open material; later ones leave it as it is.
        if (locks->openMaterial == nullptr && renderer != nullptr) {
            locks->openMaterial = renderer->GetMaterial();
        }
    }
    // One material, tinted with the look's colour, serves all locked skins. It also joins the
    // shader manager's list, so switching the material quality reaches it like the open ones.
    locks->lockedMaterial = Material::Create(ShaderKind::Lit, ml.Color("lockedSkin"), "SkinLocked");
    locks->lockedMaterial->SetFloat("_Lighting", 1.0f);
    shaders->materials.push_back(locks->lockedMaterial);
}

// The row of models where the menu model stands, skin i at x = 15 i, each posed as the menu
// model and swaying gently.
void BuildCarouselModels(const ArenaContext& context, const MenuLook& ml,
                         SkinSelection* selection) {
    SkinManager* skins = context.presentation != nullptr
                             ? context.presentation->GetComponentInChildren<SkinManager>(true)
                             : nullptr;
    // Returning early leaves obj_skins and transformSkins as they were. BuildCarousel tests
    // obj_skins before it connects the lock to the models, and the rest of the screen is still
    // built.
    if (skins == nullptr || skins->menuModelTarget == nullptr) {
        Log::Line(
            "MENUS no skin manager with a menu model place: the skin carousel shows no models");
        return;
    }
    // The holder takes the target's place; the row's own z of 15 is the menu model's distance.
    GameObject* target = skins->menuModelTarget;
    GameObject* holder = GameObject::Create("SkinCarousel", target->Parent());
    holder->SetLocalPosition(target->LocalPosition());
    holder->SetLocalRotation(target->LocalRotation());
    // Each level has its own job: the holder carries the menu model's place and rotation, this
    // object is switched on and off and carries the sway and the locks, and the row below it is
    // what moves. Moving the row therefore does not disturb the pose, and the sway turns the
    // models without moving them.
    GameObject* models = GameObject::Create("CarouselModels", holder);
    GameObject* row = GameObject::Create("Row", models);
    row->SetLocalPosition({0.0f, -10.0f, 15.0f});  // parked out of view until the first Show
    std::vector<GameObject*> placed;
    // Stops at the shorter of the two counts, the models the manager has and the skins the
    // carousel knows.
    for (size_t skin = 0; skin < skins->playerMenuModels.size() && skin < SkinSelection::kSkinCount;
         ++skin) {
        const MeshRenderer* source =
            skins->playerMenuModels[skin] != nullptr
                ? skins->playerMenuModels[skin]->GetComponent<MeshRenderer>()
                : nullptr;
        // An empty slot in the manager's list still gets an object, with no mesh and a scale of 1.
        // Later skins keep their number and their place that way: skin 2 stands at x = 30 whatever
        // skin 1 has.
        GameObject* model = GameObject::Create("Carousel " + std::to_string(skin), row);
        model->SetLocalPosition({SkinSelection::skin_range * static_cast<float>(skin), 0.0f, 0.0f});
        model->SetLocalScale(skins->playerMenuModels[skin] != nullptr
                                 ? skins->playerMenuModels[skin]->LocalScale()
                                 : glm::vec3(1.0f));
        if (source != nullptr) {
            model->AddComponent<MeshRenderer>(source->GetMesh(), source->GetMaterial());
            // The same model as the menu's, made while either shows it.
            if (const auto* onDemand = source->Owner()->GetComponent<MeshOnDemand>()) {
                model->AddComponent<MeshOnDemand>()->supply = onDemand->supply;
            }
        }
        placed.push_back(model);
    }
    // The menu model's rotation is in degrees around the three axes, and the quaternion is built
    // from radians.
    const glm::quat turn(glm::radians(skins->menuModelRot));
    auto* sway = models->AddComponent<Animator>();
    // The loop covers the swing there and back, and its first and last keys are equal, so it
    // starts again without a jump.
    AnimationClip clip(2.0f * ml.swaySeconds, true);
    // The list is captured by copy because the local one ends with this function, while the clip
    // goes on using the pointers.
    clip.AddFloat(
        [placed, turn](const float& degrees) {
            const glm::quat spin =
                glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
            for (GameObject* model : placed) {
                // The spin is applied first and the pose after it, so each model turns about its
                // own upright axis. In the other order it would swing about the parent's axis,
                // which looks different as soon as the pose is tilted.
                model->SetLocalRotation(turn * spin);
            }
        },
        {{0.0f, -ml.swayDegrees, Ease::EaseInOut},
         {ml.swaySeconds, ml.swayDegrees, Ease::EaseInOut},
         {2.0f * ml.swaySeconds, -ml.swayDegrees}});
    sway->AddState("sway", std::move(clip));
    // Material quality switches for the carousel's materials; no event of the scene calls them,
    // the quality setting switches bloom instead.
    auto* shaders = holder->AddComponent<ShaderManager>();
    // Skins may share a material, so one is added only if it is not yet in the list. The locked
    // material follows from AddCarouselLocks.
    for (GameObject* model : placed) {
        const MeshRenderer* renderer = model->GetComponent<MeshRenderer>();
        if (renderer != nullptr && renderer->GetMaterial() != nullptr &&
            std::find(shaders->materials.begin(), shaders->materials.end(),
                      renderer->GetMaterial()) == shaders->materials.end()) {
            shaders->materials.push_back(renderer->GetMaterial());
        }
    }
    AddCarouselLocks(models, placed, ml, shaders);
    // Switched off once everything is attached, so the models do not show behind the other
    // screens.
    models->SetActive(false);
    selection->obj_skins = models;
    selection->transformSkins = row;
}

void BuildCarousel(const ArenaContext& context, const Screen& screen, const MenuLook& ml) {
    // On a root of its own, created after the canvas: its creation pass may raise the new-skin
    // popup, which must exist by then.
    GameObject* keeper = GameObject::Create("SkinSelection");
    auto* selection = keeper->AddComponent<SkinSelection>();
    // The models come first, because the lock's connection further down reads the obj_skins that
    // this call sets.
    BuildCarouselModels(context, ml, selection);

    GameObject* panel = screen.panel;
    Label(panel, "Title", kTop, {0.0f, -150.0f}, {760.0f, 120.0f}, 84.0f, ml.Color("title"),
          "skins.title");

    Button* close = MakeButton(panel, "Close", {1.0f, 1.0f}, {-50.0f, -80.0f}, {140.0f, 140.0f},
                               MenuIcons::Disc, ml.Color("arrowBack"));
    ButtonIcon(close, MenuIcons::Cross, 70.0f, ml.Color("arrow"));
    // The listeners keep a plain pointer to the selection, so its object has to live as long as
    // these buttons.
    close->onClick.AddListener([selection] { selection->Close(); });

    selection->but_left = MakeButton(panel, "Left", {0.0f, 0.5f}, {40.0f, 120.0f}, {150.0f, 150.0f},
                                     MenuIcons::Disc, ml.Color("arrowBack"));
    ButtonIcon(selection->but_left, MenuIcons::ArrowLeft, 80.0f, ml.Color("arrow"));
    selection->but_left->onClick.AddListener([selection] { selection->Previous(); });

    selection->but_right = MakeButton(panel, "Right", {1.0f, 0.5f}, {-40.0f, 120.0f},
                                      {150.0f, 150.0f}, MenuIcons::Disc, ml.Color("arrowBack"));
    ButtonIcon(selection->but_right, MenuIcons::ArrowRight, 80.0f, ml.Color("arrow"));
    selection->but_right->onClick.AddListener([selection] { selection->Next(); });

    selection->anim_lock = BuildLock(panel, ml);
    // With no models there is nothing to follow, and the lock stays at the centre where BuildLock
    // put it.
    if (auto* locks = selection->obj_skins != nullptr
                          ? selection->obj_skins->GetComponent<CarouselLocks>()
                          : nullptr) {
        // CarouselLocks moves this rectangle, while the animator on the same object changes only
        // scale and colour, so the two do not overwrite each other.
        locks->lockMark = RectTransform::Ensure(selection->anim_lock->Owner());
        locks->lockOffset = kLockOnModel;
    }

    // The skin's name and its place in the row, on a pill of their own: over the sky on phones,
    // over the bright floor on tablets.
    Image* name = ScreenParts::MakePanel(panel, "SkinName", kTop, {0.0f, -300.0f},
                                         {600.0f, 170.0f}, ml.Color("skinName"));
    name->raycastTarget = false;
    // Name and index are made without a term because their text depends on the skin under view.
    // The name sits 28 above the pill's middle and the index 42 below it, each held to one line.
    selection->text_name = Label(name->Owner(), "Name", kCenter, {0.0f, 28.0f}, {560.0f, 84.0f},
                                 64.0f, ml.Color("title"));
    selection->text_name->wordWrap = false;
    selection->text_index = Label(name->Owner(), "Index", kCenter, {0.0f, -42.0f},
                                  {560.0f, 52.0f}, 40.0f, ml.Color("taskProgress"));
    selection->text_index->wordWrap = false;

    selection->img_task = ScreenParts::MakePanel(panel, "Task", kBottom, {0.0f, 330.0f},
                                                 {900.0f, 220.0f}, ml.Color("taskPanel"));
    selection->img_task->raycastTarget = false;
    GameObject* task = selection->img_task->Owner();
    // The box is 110 high, room for two lines at size 46, so a longer task can wrap. The progress
    // below it is kept to a single line.
    selection->text_task =
        Label(task, "TaskText", kCenter, {0.0f, 45.0f}, {840.0f, 110.0f}, 46.0f, ml.Color("text"));
    selection->text_current = Label(task, "TaskProgress", kCenter, {0.0f, -60.0f}, {840.0f, 80.0f},
                                    60.0f, ml.Color("taskProgress"));
    selection->text_current->wordWrap = false;

    selection->but_select = MakeButton(panel, "Select", kBottom, {0.0f, 90.0f}, {560.0f, 180.0f},
                                       MenuIcons::Pill, ml.Color("button"));
    ButtonLabel(selection->but_select, "skins.select", 68.0f, ml.Color("buttonText"));
    selection->but_select->onClick.AddListener([selection] { selection->Select(); });
}

// --- Settings and credits ----------------------------------------------------

// One setting: the whole row is its button; the value label is the setting's own.
Text* SettingRow(GameObject* card, int row, const char* nameTerm, const MenuLook& ml,
                 std::function<void()> onClick) {
    // Rows run down from 500 in steps of 165: row 0 is at 500 and row 5 at -325. At a height of
    // 140 that leaves 25 between two rows, and the last one ends at -395.
    const float y = 500.0f - static_cast<float>(row) * 165.0f;
    Button* button = MakeButton(card, std::string("Row ") + nameTerm, kCenter, {0.0f, y},
                                {820.0f, 140.0f}, MenuIcons::Panel, ml.Color("row"));
    button->onClick.AddListener(std::move(onClick));
    Text* name = Label(button->Owner(), "Name", {0.0f, 0.5f}, {40.0f, 0.0f}, {440.0f, 100.0f},
                       48.0f, ml.Color("rowText"), nameTerm);
    name->alignment = TextAnchor::MiddleLeft;
    name->wordWrap = false;
    name->shrinkToFit = true;
    // Made without a term and in the colour for off. The pointer goes back to the caller, which
    // stores it in MenuSettings for the text of the current choice.
    Text* value = Label(button->Owner(), "Value", {1.0f, 0.5f}, {-40.0f, 0.0f}, {340.0f, 100.0f},
                        46.0f, ml.Color("valueOff"));
    value->alignment = TextAnchor::MiddleRight;
    value->wordWrap = false;
    value->shrinkToFit = true;
    return value;
}

MenuSettings* BuildSettings(const Screen& screen, const MenuLook& ml) {
    // The component sits on the screen's root and must exist before the rows, since each row's
    // listener captures it.
    auto* settings = screen.root->AddComponent<MenuSettings>();
    // The order is off, half, on, and has to stay so for the colours to match the levels.
    settings->colors = {ml.Color("valueOff"), ml.Color("valueHalf"), ml.Color("valueOn")};
    GameObject* card = MakeCard(screen, ml, kDialog, "settings.title");
    settings->text_quality =
        SettingRow(card, 0, "settings.quality", ml, [settings] { settings->SelectQuality(); });
    settings->text_vibration =
        SettingRow(card, 1, "settings.vibration", ml, [settings] { settings->SelectVibration(); });
    settings->text_battery =
        SettingRow(card, 2, "settings.battery", ml, [settings] { settings->SelectBattery(); });
    settings->text_snd =
        SettingRow(card, 3, "settings.sound", ml, [settings] { settings->SelectSnd(); });
    settings->text_msc =
        SettingRow(card, 4, "settings.music", ml, [settings] { settings->SelectMsc(); });
    settings->text_data =
        SettingRow(card, 5, "settings.data", ml, [settings] { settings->SelectData(); });

    // As far below the last row as above the card's bottom edge.
    Button* credits = MakeButton(card, "Credits", kBottom, {-215.0f, 120.0f}, {390.0f, 150.0f},
                                 MenuIcons::Pill, ml.Color("buttonSecondary"));
    ButtonLabel(credits, "settings.credits", 50.0f, ml.Color("buttonSecondaryText"));
    credits->onClick.AddListener([settings] { settings->SelectCredits(); });
    // Both buttons are 390 wide and centred 215 to the left and right of the middle, so 40 pixels
    // stay free between them.
    Button* close = MakeButton(card, "Close", kBottom, {215.0f, 120.0f}, {390.0f, 150.0f},
                               MenuIcons::Pill, ml.Color("button"));
    ButtonLabel(close, "common.close", 54.0f, ml.Color("buttonText"));
    close->onClick.AddListener([settings] { settings->SelectClose(); });
    return settings;
}

// A list of credits under a heading: each name on the left, its licence on the right.
float CreditList(GameObject* card, float y, const char* headingTerm, const std::vector<MenuLook::Credit>& list,
                 const MenuLook& ml) {
    // The y passed in is the top edge of the block, and labels are placed by their centre, hence
    // the half heights. From y = 416 the heading is centred at 384 and the first row at 316; three
    // entries would return 166, the top edge for whatever comes next.
    constexpr float kHeading = 64.0f;
    constexpr float kRow = 60.0f;
    Label(card, headingTerm, kCenter, {0.0f, y - kHeading * 0.5f}, {840.0f, kHeading}, 46.0f, ml.Color("title"),
          headingTerm);
    y -= kHeading + 6.0f;
    for (const MenuLook::Credit& credit : list) {
        // The two columns meet without overlapping: names run from -420 to -120 and licences from
        // -120 to 420.
        Text* name = Label(card, "Name", kCenter, {-270.0f, y - kRow * 0.5f}, {300.0f, kRow}, 40.0f,
                           ml.Color("text"));
        name->alignment = TextAnchor::MiddleLeft;
        name->wordWrap = false;
        // The text comes from the look file and the label reads markup, so a "<" in a name must be
        // escaped to be shown as written.
        name->SetText(Text::EscapeMarkup(credit.name));
        Text* licence = Label(card, "Licence", kCenter, {150.0f, y - kRow * 0.5f}, {540.0f, kRow}, 36.0f,
                              ml.Color("subtle"));
        licence->alignment = TextAnchor::MiddleRight;
        licence->wordWrap = false;
        // A licence that is too long for its column is cut with dots instead of running into the
        // name.
        licence->ellipsis = true;
        licence->SetText(Text::EscapeMarkup(credit.licence));
        y -= kRow;
    }
    return y;
}

// The font entries that name the font this run draws with (the built-in one is part of stb).
// Named without baking it: a headless run never draws the text.
std::vector<MenuLook::Credit> FontsInUse(const MenuLook& ml) {
    const std::string& source = Font::DefaultSource();
    std::vector<MenuLook::Credit> used;
    for (const MenuLook::Credit& font : ml.fonts) {
        // An entry matches when its file text occurs anywhere in the font's source. The test for
        // an empty text is needed because an empty string is found in every source, so an entry
        // with no file would always be listed.
        if (!font.file.empty() && source.find(font.file) != std::string::npos) {
            used.push_back(font);
        }
    }
    return used;
}

void BuildCredits(const Screen& screen, const MenuLook& ml, MenuSettings* settings) {
    GameObject* card = MakeCard(screen, ml, kDialog, "credits.title");
    // A running top edge in card coordinates, with 0 at the card's centre. Each block takes its
    // height and a gap off it: 610 becomes 546 after the first line and 416 after the team's name,
    // where the libraries start.
    float y = 610.0f;  // under the title
    Label(card, "Made", kCenter, {0.0f, y - 30.0f}, {840.0f, 60.0f}, 40.0f, ml.Color("subtle"), "credits.made");
    y -= 64.0f;
    Label(card, "Team", kCenter, {0.0f, y - 40.0f}, {840.0f, 80.0f}, 60.0f, ml.Color("accent"), "credits.team");
    y -= 80.0f + 50.0f;
    y = CreditList(card, y, "credits.libraries", ml.libraries, ml);
    const std::vector<MenuLook::Credit> fonts = FontsInUse(ml);
    // When no entry matches the font in use, the heading is left out too, and y does not move, so
    // the thanks line closes up to the libraries.
    if (!fonts.empty()) {
        y = CreditList(card, y - 40.0f, "credits.font", fonts, ml);
    }
    // A gap of 60 and then half the label's height of 80, as the label is placed by its centre.
    Label(card, "Thanks", kCenter, {0.0f, y - 60.0f - 40.0f}, {840.0f, 80.0f}, 54.0f, ml.Color("title"),
          "credits.thanks");
    Button* close = MakeButton(card, "Close", kBottom, {0.0f, 120.0f}, {520.0f, 150.0f},
                               MenuIcons::Pill, ml.Color("button"));
    ButtonLabel(close, "common.close", 54.0f, ml.Color("buttonText"));
    // The credits have no component of their own; the settings component closes them.
    close->onClick.AddListener([settings] { settings->CloseCredits(); });
}

// --- Privacy -----------------------------------------------------------------

// The consent switch: a track with a sliding knob, green with the knob on the right when data
// collection is allowed, grey with the knob on the left when not, and "On" or "Off" written in
// the track beside the knob. The whole row toggles.
Toggle* ConsentSwitch(GameObject* card, const MenuLook& ml) {
    Image* back = ScreenParts::MakePanel(card, "Consent", kCenter, {0.0f, 150.0f}, {820.0f, 170.0f},
                                         ml.Color("row"));
    // The row itself takes the touch, so the name and the space around it work as the switch does.
    back->raycastTarget = true;
    auto* toggle = back->Owner()->AddComponent<Toggle>();
    toggle->targetGraphic = back;
    // The row keeps its colour when pressed or toggled. The state is shown by the track, the knob
    // and the word, which ToggleLook looks after.
    toggle->transition = Selectable::Transition::None;
    Text* name = Label(back->Owner(), "Name", {0.0f, 0.5f}, {40.0f, 0.0f}, {540.0f, 120.0f}, 46.0f,
                       ml.Color("rowText"), "privacy.toggle");
    name->alignment = TextAnchor::MiddleLeft;
    name->wordWrap = false;
    name->shrinkToFit = true;

    // A knob of 72 in a track 88 high leaves 8 pixels above and below it.
    constexpr glm::vec2 kTrack{180.0f, 88.0f};
    constexpr float kKnob = 72.0f;
    Image* track = ScreenParts::MakePanel(back->Owner(), "Track", {1.0f, 0.5f}, {-36.0f, 0.0f}, kTrack,
                                          ml.Color("switchOff"), ScreenParts::Pill);
    Image* knob = ScreenParts::MakePanel(track->Owner(), "Knob", kCenter, glm::vec2(0.0f), glm::vec2(kKnob),
                                         ml.Color("switchKnob"), ScreenParts::Pill);
    auto* look = back->Owner()->AddComponent<ToggleLook>();
    look->toggle = toggle;
    look->track = track;
    look->knob = RectTransform::Ensure(knob->Owner());
    // The label gets the track's width without the knob and a margin of 12: 180 - 72 - 12 = 96
    // pixels. It starts in the middle, and ToggleLook is given the distance to shift it by.
    look->label = Label(track->Owner(), "State", kCenter, glm::vec2(0.0f), {kTrack.x - kKnob - 12.0f, 70.0f},
                        36.0f, ml.Color("switchText"));
    look->label->wordWrap = false;
    look->trackOn = ml.Color("switchOn");
    look->trackOff = ml.Color("switchOff");
    look->labelOn = ml.Color("switchText");
    look->labelOff = ml.Color("switchText");
    look->onText = Localization::Get("On");
    look->offText = Localization::Get("Off");
    // The knob moves this far from the track's middle, 0.5 * (180 - 88) = 46. Its outer edge is
    // then at 46 + 36 = 82 of 90, which leaves the same 8 pixels at the end as above and below.
    look->knobTravel = 0.5f * (kTrack.x - kTrack.y);
    // 0.5 * 72 - 2 = 34, which puts the word in the room left beside the knob. A new knob size
    // changes both distances, so they are worked out from the sizes rather than written as
    // numbers.
    look->labelTravel = 0.5f * kKnob - 2.0f;
    return toggle;
}

void BuildPrivacy(const Screen& screen, const MenuLook& ml, ServiceManager* services) {
    GameObject* card = MakeCard(screen, ml, kDialog, "privacy.title");
    Text* body = Label(card, "Text", kCenter, {0.0f, 380.0f}, {820.0f, 440.0f}, 44.0f,
                       ml.Color("text"), "privacy.text");
    body->alignment = TextAnchor::UpperCenter;

    // The switch starts off: a player who closes without touching it has refused.
    Toggle* toggle = ConsentSwitch(card, ml);
    // The new value is not passed on. The service gets the toggle itself in the next statement and
    // can look at its state there.
    toggle->onValueChanged.AddListener([services](bool) { services->UpdateDataCollection(); });
    services->analyticsToggle = toggle;

    // One above the other, each the row's width: the documents' names are long in some languages.
    Button* policy = MakeButton(card, "Policy", kCenter, {0.0f, -50.0f}, {820.0f, 116.0f},
                                MenuIcons::Pill, ml.Color("buttonSecondary"));
    ButtonLabel(policy, "privacy.policy", 42.0f, ml.Color("link"));
    policy->onClick.AddListener([services] { services->PrivacyPolicy(); });
    Button* terms = MakeButton(card, "Terms", kCenter, {0.0f, -200.0f}, {820.0f, 116.0f},
                               MenuIcons::Pill, ml.Color("buttonSecondary"));
    ButtonLabel(terms, "privacy.terms", 42.0f, ml.Color("link"));
    terms->onClick.AddListener([services] { services->TermsOfUse(); });

    Button* close = MakeButton(card, "Close", kBottom, {0.0f, 120.0f}, {520.0f, 160.0f},
                               MenuIcons::Pill, ml.Color("button"));
    ButtonLabel(close, "common.ok", 58.0f, ml.Color("buttonText"));
    // Closing goes through the service and not straight to the screen, so the service learns that
    // the player is done with the question.
    close->onClick.AddListener([services] { services->CloseDataCollection(); });
}

// --- Sponsored clip ------------------------------------------------------------

// The clip: tiles pop up in a row, a ball hops across them collecting gems while
// each touched tile lights up and sinks, then a star closes the show — the game in
// miniature. All tracks of one state, in real time, so a paused game does not hold it.
Animator* BuildClipAnimation(GameObject* parent, const MenuLook& ml, float seconds) {
    GameObject* clipObject = GameObject::Create("Clip", parent);
    // Positions in the clip count from the centre of this box, which stands 80 above the middle of
    // the panel.
    RectTransform::Ensure(clipObject)->Place(kCenter, {0.0f, 80.0f}, {1000.0f, 1000.0f});
    auto* animator = clipObject->AddComponent<Animator>();
    animator->useUnscaledTime = true;
    AnimationClip clip(seconds);

    Image* glow = Picture(clipObject, "Glow", kCenter, {0.0f, 60.0f}, {900.0f, 900.0f},
                          MenuIcons::Disc, ml.Color("adGlow"));
    const glm::vec4 glowA = ml.Color("adGlow");
    const glm::vec4 glowB = ml.Color("adGlowAlt");
    // The glow reaches its other colour halfway and returns to the first at the end. The scale
    // below peaks at the same moment, so both read as one slow pulse over the whole clip.
    clip.AddColor([glow](const glm::vec4& c) { glow->color = c; },
                  {{0.0f, glowA, Ease::EaseInOut},
                   {seconds * 0.5f, glowB, Ease::EaseInOut},
                   {seconds, glowA}});
    GameObject* glowObject = glow->Owner();
    clip.AddVec3([glowObject](const glm::vec3& s) { glowObject->SetLocalScale(s); },
                 {{0.0f, glm::vec3(0.85f), Ease::EaseInOut},
                  {seconds * 0.5f, glm::vec3(1.05f), Ease::EaseInOut},
                  {seconds, glm::vec3(0.9f)}});

    constexpr int kTiles = 5;
    constexpr float kSpacing = 180.0f;
    constexpr float kTileY = -120.0f;
    // The hops share 62 percent of the clip, while the first landing is always at 1 second. For 6
    // seconds a hop takes 0.744, so the ball lands at 1.0, 1.744, 2.488, 3.232 and 3.976.
    const float hop = (seconds * 0.62f) / kTiles;  // the ball's time per tile
    const float firstLanding = 1.0f;
    const glm::vec4 tile = ml.Color("adTile");
    const glm::vec4 touched = ml.Color("adTileTouched");
    const glm::vec4 gem = ml.Color("adGem");
    for (int i = 0; i < kTiles; ++i) {
        // Centres the row on 0: the tiles stand at -360, -180, 0, 180 and 360. At 160 wide they
        // leave gaps of 20.
        const float x = (static_cast<float>(i) - (kTiles - 1) * 0.5f) * kSpacing;
        Image* tileImage = Picture(clipObject, "Tile" + std::to_string(i), kCenter, {x, kTileY},
                                   {160.0f, 160.0f}, MenuIcons::Panel, tile);
        GameObject* tileObject = tileImage->Owner();
        RectTransform* tileRect = RectTransform::Ensure(tileObject);
        // The tiles start 0.12 seconds apart. The last one starts at 0.58 and is full size at
        // 0.93, just before the ball first lands.
        const float popAt = 0.1f + 0.12f * static_cast<float>(i);
        const float landAt = firstLanding + hop * static_cast<float>(i);
        // An ease shapes the stretch from its own key to the next. The second key at zero holds
        // the tile hidden until its turn; with the first key alone it would grow slowly from the
        // start.
        clip.AddVec3([tileObject](const glm::vec3& s) { tileObject->SetLocalScale(s); },
                     {{0.0f, glm::vec3(0.0f)},
                      {popAt, glm::vec3(0.0f), Ease::OutBack},
                      {popAt + 0.35f, glm::vec3(1.0f)}});
        const glm::vec4 gone{touched.r, touched.g, touched.b, 0.0f};
        // Step keeps the plain colour until the ball lands and then switches at once, where a
        // blend would tint the tile long before. The touched colour holds for 0.8 seconds and then
        // fades.
        clip.AddColor([tileImage](const glm::vec4& c) { tileImage->color = c; },
                      {{0.0f, tile, Ease::Step},
                       {landAt, touched, Ease::Linear},
                       {landAt + 0.8f, touched, Ease::EaseIn},
                       {landAt + 1.4f, gone}});
        // The tile sinks 160 over the same 0.6 seconds in which it fades, so it is gone when it
        // reaches the bottom.
        clip.AddVec2([tileRect](const glm::vec2& p) { tileRect->anchoredPosition = p; },
                     {{0.0f, {x, kTileY}},
                      {landAt + 0.8f, {x, kTileY}, Ease::EaseIn},
                      {landAt + 1.4f, {x, kTileY - 160.0f}}});

        // The gem's centre is at y = 10 and the landed ball's at 20, so the ball covers the gem as
        // it lands and seems to collect it.
        Image* gemImage = Picture(clipObject, "Gem" + std::to_string(i), kCenter,
                                  {x, kTileY + 130.0f}, {70.0f, 70.0f}, MenuIcons::Star, gem);
        GameObject* gemObject = gemImage->Owner();
        // The gem follows its tile by 0.2 seconds, swells around the landing and drops to nothing
        // within 0.01. The key times have to rise: for the first tile they are 0, 0.3, 0.6, 0.92,
        // 1.12 and 1.13.
        clip.AddVec3([gemObject](const glm::vec3& s) { gemObject->SetLocalScale(s); },
                     {{0.0f, glm::vec3(0.0f)},
                      {popAt + 0.2f, glm::vec3(0.0f), Ease::OutBack},
                      {popAt + 0.5f, glm::vec3(1.0f)},
                      {landAt - 0.08f, glm::vec3(1.0f), Ease::EaseOut},
                      {landAt + 0.12f, glm::vec3(1.9f)},
                      {landAt + 0.13f, glm::vec3(0.0f)}});
    }

    // The ball: one arc per tile, from above the first tile to the last.
    Image* ball = Picture(clipObject, "Ball", kCenter, {0.0f, 0.0f}, {120.0f, 120.0f},
                          MenuIcons::Disc, ml.Color("adBall"));
    RectTransform* ballRect = RectTransform::Ensure(ball->Owner());
    // Half a tile (80) and half the ball (60) make 140, so the ball's lower edge just touches the
    // tile's upper edge.
    const float restY = kTileY + 140.0f;
    const float leftX = -(kTiles - 1) * 0.5f * kSpacing;
    std::vector<Keyframe<glm::vec2>> path;
    // Speeding up on the way down and slowing on the way up makes the motion look like falling and
    // bouncing, so the eases alternate along the path.
    path.push_back({0.0f, {leftX, 700.0f}, Ease::EaseIn});
    path.push_back({firstLanding, {leftX, restY}, Ease::EaseOut});
    // Starts at 1 because the landing on the first tile is already in the path. Each hop adds its
    // top, halfway in time and place and 190 higher, and then its landing: the first top is at
    // 1.372 seconds, x = -270, y = 210.
    for (int i = 1; i < kTiles; ++i) {
        const float t = firstLanding + hop * static_cast<float>(i);
        const float x = leftX + kSpacing * static_cast<float>(i);
        path.push_back({t - hop * 0.5f, {x - kSpacing * 0.5f, restY + 190.0f}, Ease::EaseIn});
        path.push_back({t, {x, restY}, Ease::EaseOut});
    }
    const float lastLanding = firstLanding + hop * (kTiles - 1);
    // -leftX is the x of the last tile. The ball jumps straight up from there and then falls out
    // at the bottom, past the tile that is starting to sink.
    path.push_back({lastLanding + 0.45f, {-leftX, restY + 320.0f}, Ease::EaseIn});
    path.push_back({lastLanding + 1.0f, {-leftX, -1400.0f}});
    clip.AddVec2([ballRect](const glm::vec2& p) { ballRect->anchoredPosition = p; },
                 std::move(path));

    // The closing star.
    Image* star = Picture(clipObject, "Star", kCenter, {0.0f, 120.0f}, {420.0f, 420.0f},
                          MenuIcons::Star, ml.Color("adStar"));
    GameObject* starObject = star->Owner();
    // For 6 seconds this is 4.676, while the ball is still falling, so there is no empty moment
    // before the star.
    const float starAt = lastLanding + 0.7f;
    clip.AddVec3([starObject](const glm::vec3& s) { starObject->SetLocalScale(s); },
                 {{0.0f, glm::vec3(0.0f)},
                  {starAt, glm::vec3(0.0f), Ease::OutBack},
                  {starAt + 0.5f, glm::vec3(1.0f)}});
    // The star is held at -90 degrees while it has no size and turns from the moment it appears
    // until the clip ends, well after its scale has settled.
    clip.AddFloat(
        [starObject](const float& degrees) {
            starObject->SetLocalRotation(
                glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
        },
        {{0.0f, -90.0f}, {starAt, -90.0f, Ease::EaseOut}, {seconds, 20.0f}});
    Image* ring = Picture(clipObject, "Ring", kCenter, {0.0f, 120.0f}, {440.0f, 440.0f},
                          MenuIcons::Ring, ml.Color("adStar"));
    GameObject* ringObject = ring->Owner();
    const glm::vec4 ringOn = ring->color;
    const glm::vec4 ringOff{ringOn.r, ringOn.g, ringOn.b, 0.0f};
    clip.AddVec3([ringObject](const glm::vec3& s) { ringObject->SetLocalScale(s); },
                 {{0.0f, glm::vec3(0.0f)},
                  {starAt, glm::vec3(0.6f), Ease::EaseOut},
                  {starAt + 0.9f, glm::vec3(2.2f)}});
    // Step keeps the ring clear until the star appears. Its scale is already growing from 0 to 0.6
    // before that, which would be seen otherwise. It then spreads to 2.2 and fades in the same 0.9
    // seconds.
    clip.AddColor(
        [ring](const glm::vec4& c) { ring->color = c; },
        {{0.0f, ringOff, Ease::Step}, {starAt, ringOn, Ease::EaseIn}, {starAt + 0.9f, ringOff}});

    // An empty state, so the animator has one that moves nothing next to the clip itself.
    animator->AddState("idle", AnimationClip(0.0f));
    animator->AddState("play", std::move(clip));
    animator->SetEnabled(false);
    return animator;
}

void BuildSponsoredClip(const Screen& screen, const MenuLook& ml) {
    // On the screen's own object, so it draws behind the panel and takes every touch.
    auto* background = screen.root->AddComponent<Image>();
    background->color = ml.Color("adBackground");
    auto* clip = screen.root->AddComponent<SponsoredClip>();
    // The component and the animation get the same length, so the countdown and the pictures can
    // end together.
    clip->clipSeconds = ml.sponsoredClipSeconds;
    GameObject* panel = screen.panel;
    clip->anim_clip = BuildClipAnimation(panel, ml, clip->clipSeconds);

    Text* label = Label(panel, "Label", {0.0f, 1.0f}, {60.0f, -70.0f}, {440.0f, 80.0f}, 40.0f,
                        ml.Color("adLabel"), "ads.title");
    label->alignment = TextAnchor::MiddleLeft;
    Image* countBack = Picture(panel, "Countdown", {1.0f, 1.0f}, {-50.0f, -50.0f}, {130.0f, 130.0f},
                               MenuIcons::Disc, ml.Color("adCountBack"));
    clip->text_countdown = Label(countBack->Owner(), "Seconds", kCenter, glm::vec2(0.0f),
                                 {130.0f, 130.0f}, 64.0f, ml.Color("adCountText"));
    clip->text_countdown->wordWrap = false;

    Image* barBack = ScreenParts::MakeImage(panel, "Progress", kBottom, {0.0f, 330.0f},
                                            {900.0f, 22.0f}, ml.Color("adBarBack"));
    barBack->raycastTarget = false;
    // The fill covers the whole bar and is uncovered from the side by its fill amount, so its
    // rectangle need not change. It starts at 0, an empty bar.
    clip->img_progress = Stretched(barBack->Owner(), "Fill", ml.Color("adBar"));
    clip->img_progress->type = Image::Type::Filled;
    clip->img_progress->fillMethod = Image::FillMethod::Horizontal;
    clip->img_progress->raycastTarget = false;
    clip->img_progress->SetFillAmount(0.0f);

    // No listener is added to this button; the component gets the button itself.
    clip->but_skip = MakeButton(panel, "Skip", {1.0f, 0.0f}, {-60.0f, 130.0f}, {300.0f, 130.0f},
                                MenuIcons::Pill, ml.Color("adSkip"));
    ButtonIcon(clip->but_skip, MenuIcons::Skip, 84.0f, ml.Color("adSkipText"));
}

// --- Services ------------------------------------------------------------------

ServiceManager* BuildServices() {
    GameObject* object = GameObject::Create("Services");
    // Both managers share one object, and only the service manager is handed back, for the privacy
    // card.
    object->AddComponent<AdsManager>();
    return object->AddComponent<ServiceManager>();
}

}  // namespace

void MenuScreensBuilder::Build(ArenaContext& context, const ScreenParts::Screen* screens,
                               size_t count) {
    // The sheets are registered before any widget names a sprite from them.
    MenuIcons::Register();
    ScreenParts::RegisterPictures();
    const MenuLook& ml = LoadMenuLook();
    // Roots made here come after the canvas, so the managers on them wake after every screen.
    ServiceManager* services = BuildServices();

    // Stays null when there is no settings screen. The credits are then left out as well, since
    // their close button would have nothing to call.
    MenuSettings* settings = nullptr;
    if (const Screen* screen = ScreenParts::At(screens, count, UIManager::id::Settings, "MENUS")) {
        settings = BuildSettings(*screen, ml);
    }
    if (const Screen* screen = ScreenParts::At(screens, count, UIManager::id::Credits, "MENUS");
        screen != nullptr && settings) {
        BuildCredits(*screen, ml, settings);
    }
    if (const Screen* screen = ScreenParts::At(screens, count, UIManager::id::Privacy, "MENUS")) {
        BuildPrivacy(*screen, ml, services);
    }
    if (const Screen* screen = ScreenParts::At(screens, count, UIManager::id::AdsTime, "MENUS")) {
        BuildSponsoredClip(*screen, ml);
    }
    // The carousel is the one builder that needs the context, from which it takes the skin manager
    // and its menu models.
    if (const Screen* screen = ScreenParts::At(screens, count, UIManager::id::SkinSelection, "MENUS")) {
        BuildCarousel(context, *screen, ml);
    }
}

}  // namespace arena
