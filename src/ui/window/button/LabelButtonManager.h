#pragma once

#include <memory>
#include <string>
#include <utility>

#include "logic/core/ObservableSubject.h"
#include "logic/core/WeakFunction.h"
#include "ui/window/ManageableView.h"

class LabelButtonManager;
class Model;

enum class LabelButtonColor { GREEN = 0, BLUE = 1 };

class LabelButtonManagerObserver {
public:
    virtual ~LabelButtonManagerObserver() = default;

    virtual void handleButtonPress(std::shared_ptr<LabelButtonManager> manager) = 0;
    virtual void handleButtonEnablingChange(std::shared_ptr<LabelButtonManager> manager) = 0;
};

/// What a `LabelButton` shows and does. Only `setEnabled` reaches a button that is bound already.
class LabelButtonManager : public ViewManager,
                           public ObservableSubject<LabelButtonManagerObserver>,
                           public std::enable_shared_from_this<LabelButtonManager> {
public:
    static constexpr char kGreenBackground[] = "button_texture_green_normal.png";
    static constexpr char kBlueBackground[] = "button_texture_blue_normal.png";
    static constexpr char kGrayBackground[] = "button_texture_gray.png";

    explicit LabelButtonManager(std::shared_ptr<Model> model, LabelButtonColor color = LabelButtonColor::GREEN,
                                TextId labelId = {}, std::shared_ptr<WeakFunction> callback = nullptr)
        : model_(std::move(model)), color_(color), labelId_(labelId), callback_(std::move(callback)) {}

    std::string getBackgroundSpriteName() const;
    std::string getLabelText() const;

    /// Width and height; with either at 0 the button keeps the size of its layout.
    const std::pair<int, int>& getSize() const { return size_; }
    void setSize(const std::pair<int, int>& size) { size_ = size; }
    /// Kept for the owning window; the button does not read it.
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    void setColor(LabelButtonColor color) { color_ = color; }
    void setLabelId(TextId id) { labelId_ = id; }
    void setCallback(std::shared_ptr<WeakFunction> callback) { callback_ = std::move(callback); }

    /// Changes only the look: a grey button can still be pressed.
    void setEnabled(bool enabled);
    void handlePress();

private:
    std::shared_ptr<Model> model_;
    std::pair<int, int> size_;
    LabelButtonColor color_;
    TextId labelId_;
    bool enabled_ = true;
    bool visible_ = true;
    std::shared_ptr<WeakFunction> callback_;
};
