#pragma once

#include <optional>
#include <string>

#include "engine/scene/Node.h"

/// One row of a description table.
class BaseDescriptionModel : public engine::Object {
public:
    /// What a row about a kind of walker shows in place of an icon.
    struct WalkerPreview {
        /// Moves only once its per-frame update is scheduled.
        engine::Node* view;
        /// The tag of the row's button.
        int kind;
        bool atMaxLevel;
    };

    BaseDescriptionModel() = default;
    BaseDescriptionModel(std::string header, std::string message, std::string icon)
        : header_(std::move(header)), message_(std::move(message)), icon_(std::move(icon)) {}

    const std::string& getHeader() const { return header_; }
    void setHeader(const std::string& header) { header_ = header; }
    /// May hold markup.
    const std::string& getMessage() const { return message_; }
    void setMessage(const std::string& message) { message_ = message; }
    const std::string& getIcon() const { return icon_; }
    void setIcon(const std::string& icon) { icon_ = icon; }
    /// Shown under the message.
    engine::Node* getBody() const { return body_; }
    void setBody(engine::Node* body) { body_ = body; }

    /// Whether the button of a walker row is enabled.
    virtual bool isUpdateEnable() const { return true; }
    virtual std::optional<WalkerPreview> makeWalkerPreview() const { return std::nullopt; }

private:
    std::string header_;
    std::string message_;
    std::string icon_;
    engine::Ref<engine::Node> body_;
};
