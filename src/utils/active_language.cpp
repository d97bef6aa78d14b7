#include "utils/active_language.h"

#include "base/kyv_logger.h"
#include "platform/system_languages.h"
#include "utils/kyv_errors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QObject>
#include <QPointer>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"ActiveLanguage"_s);
    return l;
}

struct State
{
    std::optional<AppLocalizations::Language> applied;
    // A child of the application, installed in it while it holds the toolkit's texts.
    QPointer<QTranslator> toolkit;
    QString folderForTesting;
    bool following = false;
};

State &state()
{
    static State s;
    return s;
}

QString languageCode(AppLocalizations::Language language)
{
    return language == AppLocalizations::Language::German ? u"de"_s : u"en"_s;
}

// Swaps the toolkit's translation for the one of `language` (none for English, whose texts Qt has built
// in). Returns true when the application's translators changed, which Qt announces to every widget.
bool loadToolkitTranslation(AppLocalizations::Language language)
{
    State &s = state();
    bool changed = false;
    if (s.toolkit) {
        QCoreApplication::removeTranslator(s.toolkit);
        delete s.toolkit;
        changed = true;
    }
    if (language == AppLocalizations::Language::English)
        return changed;
    const QString folder = ActiveLanguage::toolkitTranslationsFolder();
    const QString name = u"qtbase_"_s + languageCode(language);
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder)) {
        delete translator;
        logger().warning(u"Qt's own texts stay in English, no translation found: "_s + folder + u'/' + name +
                         u".qm"_s);
        return changed;
    }
    QCoreApplication::installTranslator(translator);
    s.toolkit = translator;
    return true;
}

} // namespace

void ActiveLanguage::follow()
{
    State &s = state();
    if (!s.following) {
        s.following = true;
        SystemLanguages &languages = SystemLanguages::current();
        languages.watchSystemLocale();
        QObject::connect(&languages, &SystemLanguages::changed, QCoreApplication::instance(),
                         [] { apply(AppLocalizations::systemLocale()); });
    }
    apply(AppLocalizations::systemLocale());
}

void ActiveLanguage::apply(const QLocale &locale)
{
    State &s = state();
    const AppLocalizations::Language language = AppLocalizations::languageOf(locale);
    AppLocalizations::setCurrent(locale);
    KYVErrors::setCurrent(locale);
    if (s.applied == language)
        return;
    const bool first = !s.applied;
    s.applied = language;
    if (!first)
        logger().info(u"Language changed: "_s + languageCode(language));
    // Installing or removing a translator tells every widget; without one to swap (English, or no
    // translation of Qt's texts) the client tells them itself.
    if (!loadToolkitTranslation(language) && !first) {
        if (QCoreApplication *application = QCoreApplication::instance()) {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(application, &change);
        }
    }
}

std::optional<AppLocalizations::Language> ActiveLanguage::applied()
{
    return state().applied;
}

QString ActiveLanguage::toolkitTranslationsFolder()
{
    const QString &folder = state().folderForTesting;
    return folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
}

void ActiveLanguage::setToolkitTranslationsFolderForTesting(const QString &folder)
{
    state().folderForTesting = folder;
}

bool ActiveLanguage::hasToolkitTranslation()
{
    return state().toolkit != nullptr;
}
