/*
 * Creates all services at once and holds them for as long as this object lives; the server and
 * Firebase services share the model passed in.
 */
#include "logic/model/game/ExternalService.h"

#include "logic/content/FileDelivery.h"
#include "logic/content/HttpRequest.h"
#include "logic/net/Server.h"
#include "logic/platform/FirebaseService.h"
#include "logic/platform/Sqlite.h"
#include "logic/platform/Support.h"
#include "logic/platform/SystemDataService.h"
#include "logic/platform/WebDisplay.h"

// The argument is moved into model_, so the body must use the member; the parameter is null by
// then.
ExternalService::ExternalService(std::shared_ptr<Model> model) : model_(std::move(model)) {
    server_ = std::make_shared<Server>(model_);

    localStorage_ = std::make_shared<Sqlite>();

    support_ = std::make_shared<Support>();

    webDisplay_ = std::make_shared<WebDisplay>();

    httpRequest_ = std::make_shared<HttpRequest>();

    systemDataService_ = std::make_shared<SystemDataService>();

    fileDelivery_ = std::make_shared<FileDelivery>();

    firebaseService_ = std::make_shared<FirebaseService>(model_);
}
