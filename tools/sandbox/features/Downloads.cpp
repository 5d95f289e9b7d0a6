#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "sandbox/Handlers.h"
#include "sandbox/features/Land.h"

namespace sandbox {
namespace {

/// The client puts a version or a random number in front of the folder.
const std::string kFolder = "(/[^/]+)?/gdata/";

HttpReply plain(const Message& file) {
    return {.body = file.SerializePartialAsString()};
}

HttpReply compressed(const Message& file) {
    std::string body;
    google::protobuf::io::StringOutputStream bytes(&body);
    google::protobuf::io::GzipOutputStream gzip(&bytes);
    file.SerializePartialToZeroCopyStream(&gzip);
    gzip.Close();
    return {.body = body};
}

/// An article that is only in English gets that text for the other languages too.
go::VersionData inEveryLanguage(go::VersionData news) {
    for (auto& article : *news.mutable_newsarticle()) {
        if (article.locales_size() == 1 && article.locales(0).isocode() == "en") {
            for (const char* language : {"ru", "fr", "de", "it"}) {
                go::NewsArticleLocale& copy = *article.add_locales();
                copy = article.locales(0);
                copy.set_isocode(language);
            }
        }
    }
    return news;
}

/// A jar's background, which the static data leaves out: there are too many to send them all.
HttpReply backgroundFile(const HttpRequest& request) {
    const std::string name = request.path.substr(request.path.rfind("/tmx.") + 5);
    const auto tmx = background(std::stoll(name.substr(0, name.find('.'))));
    if (!tmx) {
        return {.status = 404};
    }
    go::VersionData file;
    *file.add_tmxdata() = *tmx;
    return compressed(file);
}

}  // namespace

void addDownloads(Handlers& handlers) {
    handlers.onHttp(kFolder + R"(local\.cfg)", [](Realm& realm, const HttpRequest&) { return plain(realm.config()); });
    handlers.onHttp(kFolder + R"(static\.bin\.gz)",
                    [](Realm& realm, const HttpRequest&) { return compressed(realm.world().data); });
    handlers.onHttp(kFolder + R"(tmx\.\d{1,9}\.bin\.gz)",
                    [](Realm&, const HttpRequest& request) { return backgroundFile(request); });
    handlers.onHttp(kFolder + R"(lang\.\w+\.bin\.gz)",
                    [](Realm& realm, const HttpRequest&) { return compressed(realm.world().language); });
    handlers.onHttp(kFolder + R"(news\.\w+\.bin)",
                    [](Realm& realm, const HttpRequest&) { return plain(inEveryLanguage(realm.world().news)); });
    handlers.onHttp("/scripts/bugreport", [](Realm&, const HttpRequest&) { return HttpReply{}; });
    handlers.onHttp("/api/v1/.*", [](Realm&, const HttpRequest&) { return HttpReply{}; });
}

}  // namespace sandbox
