#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/scene/Tintable.h"

namespace engine {

class Label;

/// A child of a `Menu`, which does its touch handling. It is placed by its centre.
class MenuItem : public TintedNode {
public:
    explicit MenuItem(EventHandler handler = {});

    /// The handler gets the item as its sender.
    const EventHandler& handler() const { return handler_; }
    void setHandler(EventHandler handler) { handler_ = std::move(handler); }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }

    /// A finger has come onto the item, has left it, and has been lifted from it.
    virtual void selected();
    virtual void unselected();
    virtual void activate();

protected:
    virtual void stateChanged() {}

private:
    EventHandler handler_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// An item as large as its normal picture, which stands in for the pictures it lacks.
class PictureMenuItem : public MenuItem {
public:
    explicit PictureMenuItem(Node* normal = nullptr, Node* selected = nullptr, EventHandler handler = {});

    Node* normalPicture() const { return normal_; }
    Node* selectedPicture() const { return selectedPicture_; }
    void setNormalPicture(Node* picture);
    void setSelectedPicture(Node* picture) { replace(selectedPicture_, picture); }
    void setDisabledPicture(Node* picture) { replace(disabled_, picture); }

private:
    void replace(Ref<Node>& slot, Node* picture);
    void stateChanged() override;

    Ref<Node> normal_;
    Ref<Node> selectedPicture_;
    Ref<Node> disabled_;
};

/// An item that is a text.
class TextMenuItem : public MenuItem {
public:
    explicit TextMenuItem(std::string_view text, EventHandler handler = {}, std::string_view font = {},
                          float fontSize = 0);

    void setText(std::string_view text);

private:
    void stateChanged() override;

    Ref<Label> label_;
};

/// A layer of items that swallows the touches landing on one. The finger may slide from item to item.
class Menu : public Tinted<Layer> {
public:
    static constexpr int kDefaultTouchPriority = -128;

    Menu();
    explicit Menu(MenuItem* item);
    explicit Menu(std::initializer_list<MenuItem*> items);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;

protected:
    void touchesAbandoned() override;

private:
    MenuItem* itemAt(Point world) const;
    void select(MenuItem* item);

    Ref<MenuItem> selected_;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
