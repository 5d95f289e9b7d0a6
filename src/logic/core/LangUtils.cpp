/*
 * Answers from tables compiled into the program, so nothing here needs a file or the network. The
 * two language lookups scan their table for an exact match and have a fallback: a default pack
 * name for an unknown language, an empty string for an unknown id.
 */
#include "logic/core/LangUtils.h"

#include <string_view>

#include "user.pb.h"

namespace LangUtils {
namespace {

// The pointers refer to string literals, so nobody frees them. Another language needs a field
// here, a text in each row and a branch in `getPredefinedLocString`.
struct BuiltInText {
    TextId id;
    const char* english;
    const char* russian;
};

// The rows may stand in any order, but the first one with an id wins, so an id must not occur
// twice. Both texts must be set, because a null pointer cannot become a `std::string`. The "%s" in
// 40345712 is returned as it stands, for the caller to fill in.
constexpr BuiltInText kBuiltInTexts[] = {
    {12407, "Yes", "Да"},
    {12411, "No", "Нет"},
    {897810, "Connection lost. Restart the game to continue.",
     "Соединение прервано. Перезапустите игру, чтобы продолжить. "},
    {20286335, "Old version.", "Эта версия приложения устарела."},
    {30007612, "The server is currently being updated. Try logging in again later.",
     "Сервер остановлен на обновление. Попробуйте зайти в игру позже. "},
    {30100076, "requesting...", "запрашивается..."},
    {31020957, "Logined from other place.", "Под этой учетной записью зашли с другого устройства."},
    {31020960, "Synchronization error.", "Ошибка синхронизации с сервером."},
    {31020963, "Connection lost...", "Произошел разрыв соединения..."},
    {31020986, "Check internet connection.", "Проверьте подключение к интернету."},
    {31020989, "Try again", "Еще раз"},
    {31020996, "Load config", "Загрузка настроек"},
    {31021011, "Load static data", "Загрузка данных игры"},
    {31021023, "Load language package", "Загрузка языкового пакета"},
    {31021032, "Get the last application version now?", "Вы хотите обновить приложение до последней версии?"},
    {31021577, "Maintenance.Try later.", "Сервер остановлен на профилактику. Попробуйте зайти в игру позже."},
    {40171892, "logo_en", "logo_ru"},
    {40175125, "OK", "OK"},
    {40345712, "Error %s", "Ошибка %s"},
    {40928993, "Update", "Обновление"},
    {40928997,
     "Greetings! Another game update is being released today! It might not be available in the store right away, so "
     "please check it from time to time. You can continue playing as soon as you download the update. Thank you for "
     "your support!",
     "Приветствуем! Сегодня выходит очередное обновление для игры! Возможно оно будет доступно в магазине не сразу, "
     "поэтому мы просим Вас проверять его время от времени. Вы сможете продолжить игру, как только скачаете "
     "обновление. Спасибо за то, что вы с нами!"},
    {41933451,
     "Greetings! Another game update is being released soon or is already available. You can continue playing this "
     "version, but for your convenience we recommend you update the game.",
     "Приветствуем! Очередное обновление скоро появится или уже доступно! Вы можете продолжать игру, однако, для "
     "Вашего комфорта рекомендуем обновить приложение."},
};

// Two codes may share a pack, as "uk" and "ru" do. Codes are compared whole and by case, so
// "en-US" or "RU" ends up with the default pack.
constexpr std::pair<std::string_view, const char*> kLanguagePacks[] = {
    {"ru", "lang.ru.bin"}, {"en", "lang.en.bin"}, {"fr", "lang.fr.bin"},
    {"de", "lang.de.bin"}, {"it", "lang.it.bin"}, {"uk", "lang.ru.bin"},
};

}  // namespace

std::string getLangBinName(std::string_view language) {
    for (const auto& [code, pack] : kLanguagePacks) {
        if (code == language) {
            return pack;
        }
    }
    return "lang.default.bin";
}

std::string getNewsBinName(int platform) {
    // Protobuf gives an empty name for a number outside the enum, which makes the result
    // "news..bin".
    return "news." + pb::user::PLATFORM_Name(platform) + ".bin";
}

std::string getPredefinedLocString(TextId id, std::string_view language) {
    for (const BuiltInText& text : kBuiltInTexts) {
        if (text.id == id) {
            // Every language but "ru" reads English here, "uk" included, although its pack is the
            // Russian one.
            return language == "ru" ? text.russian : text.english;
        }
    }
    return {};
}

}  // namespace LangUtils
