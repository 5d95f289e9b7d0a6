#pragma once

#include <string>

#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}

/// The server type and the build, in a corner of the splash screen.
class widgetBuildInfo : public engine::Node, public engine::LayoutOwner {
public:
    void widgetInit();
    void setServer(const std::string& text);
    void setUpsight(const std::string& text);
    void setBuild(const std::string& text);

private:
    void bind(engine::Binder& layout) override;
    void updateView();

    engine::Label* serverTypeLabel_ = nullptr;
    engine::Label* upsightLabel_ = nullptr;
    engine::Label* buildLabel_ = nullptr;
    std::string server_;
    std::string upsight_;
    std::string build_;
};
