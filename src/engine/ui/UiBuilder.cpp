/*
 * Builds UI in two steps: the Create functions make an object and ensure its RectTransform, then
 * the Add functions put a component on it and fill in its fields. The placed and stretched
 * variants go through the plain Create, so the rectangle exists before they use it.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

GameObject* UiBuilder::Create(const std::string& name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    RectTransform::Ensure(g);
    return g;
}

GameObject* UiBuilder::Create(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                              Vector2 size) {
    GameObject* g = Create(name, parent);
    g->GetComponent<RectTransform>()->Place(anchor, position, size);
    return g;
}

GameObject* UiBuilder::CreateStretched(const std::string& name, GameObject* parent) {
    GameObject* g = Create(name, parent);
    g->GetComponent<RectTransform>()->Stretch();
    return g;
}

Image* UiBuilder::AddImage(GameObject* g, const std::string& sprite, Color color, float cornerRadius,
                           bool raycastTarget) {
    auto* image = g->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->cornerRadius = cornerRadius;
    // Follows from the sprite name alone; a caller who wants a stretched sprite clears it on the
    // returned image.
    image->preserveAspect = !sprite.empty();
    image->raycastTarget = raycastTarget;
    return image;
}

Text* UiBuilder::AddText(GameObject* g, const std::string& text, const TextStyle& style) {
    auto* label = g->AddComponent<Text>();
    label->text = text;
    label->fontSize = style.fontSize;
    label->color = style.color;
    label->alignment = style.alignment;
    label->bold = style.bold;
    label->font = style.font;
    label->richText = style.richText;
    label->wrap = style.wrap;
    // A fontSize of 40 with a bestFitMinSize of 18 turns best fit on with 18 as the floor; at 0
    // both fields keep the component's defaults.
    if (style.bestFitMinSize > 0) {
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = style.bestFitMinSize;
    }
    label->raycastTarget = false;
    return label;
}

}  // namespace engine
