/*
 * Holds one shared instance of each service and hands it out through getters. The constructor
 * creates them all, and no setter replaces them later.
 */
#pragma once

#include <memory>

// Forward declarations are enough here, as the class only stores and returns shared pointers. Code
// that calls into a service must include that service's own header.
class FileDelivery;
class FirebaseService;
class HttpRequest;
class Model;
class Server;
class Sqlite;
class Support;
class SystemDataService;
class WebDisplay;

/// The services through which the window framework talks to the outside.
class ExternalService {
public:
    explicit ExternalService(std::shared_ptr<Model> model);

    // The getters return a copy of the pointer, so a caller that keeps it also keeps the service
    // alive.
    std::shared_ptr<Server> getServer() const { return server_; }
    std::shared_ptr<Sqlite> getLocalStorage() const { return localStorage_; }
    std::shared_ptr<Support> getSupport() const { return support_; }
    std::shared_ptr<WebDisplay> getWebDisplay() const { return webDisplay_; }
    std::shared_ptr<HttpRequest> getHttpRequest() const { return httpRequest_; }
    std::shared_ptr<SystemDataService> getSystemDataService() const { return systemDataService_; }
    std::shared_ptr<FileDelivery> getFileDelivery() const { return fileDelivery_; }
    std::shared_ptr<FirebaseService> getFirebaseService() const { return firebaseService_; }

private:
    // Members are destroyed in reverse order, so this reference to the model is released after
    // those to the services.
    std::shared_ptr<Model> model_;
    std::shared_ptr<Server> server_;
    std::shared_ptr<Sqlite> localStorage_;
    std::shared_ptr<Support> support_;
    std::shared_ptr<WebDisplay> webDisplay_;
    std::shared_ptr<HttpRequest> httpRequest_;
    std::shared_ptr<SystemDataService> systemDataService_;
    std::shared_ptr<FileDelivery> fileDelivery_;
    std::shared_ptr<FirebaseService> firebaseService_;
};
