/*
 * Keeps three texts and shows them joined by slashes in one label, with two of them also in labels
 * of their own. The labels start null, so bind has to run before any setter.
 */
#include "screens/startup/widgetBuildInfo.h"

#include "engine/text/Label.h"
#include "logic/platform/ApplicationMetrics.h"

void widgetBuildInfo::bind(engine::Binder& layout) {
    layout.member("labelServerType", serverTypeLabel_);
    layout.member("labelUpsight", upsightLabel_);
    layout.member("labelBuild", buildLabel_);
}

void widgetBuildInfo::widgetInit() {
    setServer(ApplicationMetrics::getServerType());
    setBuild(ApplicationMetrics::getBuild());
}

void widgetBuildInfo::setServer(const std::string& text) {
    server_ = text;
    updateView();
}

void widgetBuildInfo::setUpsight(const std::string& text) {
    upsight_ = text;
    upsightLabel_->setText(text);
    updateView();
}

void widgetBuildInfo::setBuild(const std::string& text) {
    build_ = text;
    buildLabel_->setText(text);
    updateView();
}

void widgetBuildInfo::updateView() {
    std::string text = server_;
    // An empty part adds no slash: server "A", no upsight and build "7" give "A/7".
    for (const std::string& part : {upsight_, build_}) {
        text += part.empty() ? "" : "/" + part;
    }
    serverTypeLabel_->setText(text);
}
