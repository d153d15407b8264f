/*
 * Settles where the user repository lies and in which language its folder is named.
 * InitializeRepositoryLocation first obtains the documents folder and language from
 * FindRepositoryLanguage, then picks the root, creates it, records it in AppConfig, and finally
 * copies default content into it. Both the stored settings and AppConfig are shared state that
 * these steps read and change.
 */
#include "datasync/startup/RepositoryLocation.h"

#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/LanguageCode.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/RecentFileList.h"
#include "platform/zyncore/RepositoryCommandsUtils.h"
#include "platform/zyncore/TSettings.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/VeltaraRepository.h"

#include <QStandardPaths>

namespace DataSync {

namespace {

constexpr char16_t kRootOption[] = u"Root";
constexpr char16_t kRepositorySetting[] = u"Repository";
constexpr char16_t kRepositoryLanguageSetting[] = u"RepositoryLanguage";

// Qt gives an empty string when it cannot determine the location; EnsureDocumentsDirectory then
// answers false.
TPath DocumentsLocation() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return TPath(TString::fromUtf8(location.toStdString()));
}

} // namespace

bool EnsureDocumentsDirectory(const TPath& folder) {
    if (folder.IsEmpty())
        return false;
    if (DirectoryExists(folder))
        return true;
    if (!CreateDirectory(folder))
        return false;
    LogMessage(u"User documents directory created: " + folder.NativeString());
    return true;
}

// A stored language wins while the documents folder is available. Otherwise a language is worked
// out here, and the result is stored only if the folder exists.
bool FindRepositoryLanguage(TPath& documentsFolder, TString& language) {
    language = TSettings::GetStringValue(TSettings::kGroupRepositoryLanguage, kRepositoryLanguageSetting);
    documentsFolder = DocumentsLocation();
    const bool found = EnsureDocumentsDirectory(documentsFolder);
    if (!found) {
        LogMessage(3, u"Could not find user's documents directory.");
        // Replaces even a stored language for this run, but leaves the setting as it was.
        language =
            LanguageCode::GetClosestSupportedLanguageCode(LanguageCode::kUserDefaultLanguage).GetISOString();
    } else if (language.empty()) {
        // An existing repository folder in the default language is taken up again; without one,
        // the user interface language decides.
        const TString defaultLanguage = LanguageCode::GetDefaultISOString();
        const TPath candidate =
            documentsFolder /
            VeltaraRepository::GetDirectoryName(VeltaraRepository::kRepositoryDirectory, defaultLanguage);
        language =
            DirectoryExists(candidate) ? defaultLanguage : LanguageCode::GetUILanguageCode().GetISOString();
        // Later runs find this value and skip the choice, so the folder name stays the same when
        // the interface language changes.
        TSettings::SetStringValue(TSettings::kGroupRepositoryLanguage, kRepositoryLanguageSetting, language);
    }
    return found;
}

// Catches VeltaraException only; an exception of an unrelated type passes on to the caller.
void InitializeRepositoryLocation() {
    try {
        AppConfig& config = AppConfig::GetInstance();
        TPath documentsFolder;
        TString language;
        // Runs even when an option or setting names the root, so the documents folder may be
        // created and the language stored in that case too.
        const bool documentsFound = FindRepositoryLanguage(documentsFolder, language);

        TString rootText = config.GetAppOptions().GetOptionValue(kRootOption);
        if (rootText.empty())
            rootText = TSettings::GetStringValue(TSettings::kGroupRepository, kRepositorySetting);
        TPath root(rootText);
        // The language matters for the root only here; a root given by option or setting is used
        // as it stands.
        if (root.IsEmpty() && documentsFound)
            root = documentsFolder /
                   VeltaraRepository::GetDirectoryName(VeltaraRepository::kRepositoryDirectory, language);
        if (!DirectoryExistsProg(root))
            CreateDirectory(root);

        // Read before SetUserRepositoryDir overwrites it. On a first choice it is empty, which
        // does not count as a move.
        const TString previous = config.GetUserRepositoryDir();
        const bool moved = !previous.empty() && TPath(previous).Compare(root) != 0;
        config.SetUserRepositoryDir(root.NativeString());

        if (moved) {
            const TString recent = RemoveTrailingSlash(RecentFileList::GetFolder());
            // The recent-files folder follows the move only if its path begins with the previous
            // repository path; one set elsewhere is kept.
            if (recent.Find(TPath(previous).NativeString()) == 0)
                RecentFileList::SetFolder(
                    (root / VeltaraRepository::GetDirectoryName(VeltaraRepository::kRecentFilesDirectory,
                                                                config.GetRepositoryLanguage()))
                        .NativeString());
        }

        // Comes last because the copy needs the root folder to be chosen and created.
        const TPath defaults = TPath(config.GetInstallRootDir()) / TPath(u"defaults");
        if (DirectoryExistsProg(defaults))
            RepositoryCommandsUtils::CopyLocalizedSubdirs(defaults.NativeString(), root.NativeString(),
                                                          false);
    } catch (const VeltaraException&) {
        // Start-up goes on without a repository; locating the configuration then reports it.
    }
}

} // namespace DataSync
