#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logic/content/FileLoader.h"
#include "logic/model/rating/RatingModel.h"

class UserModel;

/// Reads the ratings service's answers; nothing for a body that is no such message. An empty body is one without rows.
class RatingDataConverter {
public:
    static std::shared_ptr<RatingParticipant> deserializeBytesToUserData(const std::vector<char>& bytes);
    static std::optional<RatingRecords> deserializeBytesToTableData(const std::vector<char>& bytes);
};

/// Asks the ratings web service and stores its answers in the `RatingModel`, which also hears of a failed request:
/// a failed download, or a body that does not parse.
class RatingServerDelegate final : public FileLoaderObserver,
                                   public std::enable_shared_from_this<RatingServerDelegate> {
public:
    using Type = RatingModel::Type;
    using Who = RatingModel::Who;

    RatingServerDelegate(std::shared_ptr<FileLoader> fileLoader, std::shared_ptr<RatingModel> ratingModel,
                         std::shared_ptr<UserModel> userModel)
        : fileLoader_(std::move(fileLoader)), ratingModel_(std::move(ratingModel)), userModel_(std::move(userModel)) {}
    std::shared_ptr<RatingServerDelegate> establishObservation();

    void sendUserDataRequest(Type type, Who who);
    void sendRatingTableDataRequest(Type type, Who who, int group, int bucket);
    std::string composeUrlForUserInfoRequest(Type type, Who who) const;
    static std::string composeUrlForRatingInfoRequest(Type type, Who who, int group, int bucket);

    void completeFileLoading(const std::string& url, const std::vector<char>& data) override;
    void failFileLoading(const std::string& url) override;

private:
    struct Request {
        Type type;
        Who who;
        int group = 0;
        int bucket = 0;
    };

    std::shared_ptr<FileLoader> fileLoader_;
    std::shared_ptr<RatingModel> ratingModel_;
    std::shared_ptr<UserModel> userModel_;
    /// By address.
    std::map<std::string, Request> pendingUserInfoRequests_;
    std::map<std::string, Request> pendingTableRequests_;
};
