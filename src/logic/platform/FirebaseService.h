#pragma once

#include <memory>

class Model;

/// The native end of the Firebase integration, all of whose work is done on the Java side.
class FirebaseService {
public:
    explicit FirebaseService(const std::shared_ptr<Model>& model) : model_(model) {}

private:
    std::shared_ptr<Model> model_;
};
