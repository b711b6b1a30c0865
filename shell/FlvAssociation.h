// Makes this program the user's default player of .flv files on XDG desktops,
// and undoes it. Per-user entries: a desktop entry, the icon, the default in
// mimeapps.list, and a MIME type for *.flv when the system has none. Nothing
// is shown to the user.
#pragma once

#include <QString>
#include <string>

struct AssociationOptions
{
    // The program that the entry starts; empty for the running program's file.
    std::string programPath;
    // Where the icon files are: a Qt resource prefix or a folder.
    QString iconSource = QStringLiteral(":/icons");
};

// Registers the association. `flashVideoClass` chooses the description of the
// MIME type that is installed when the system knows no type for *.flv ("Flash
// Video", else "FLV file"). True when every step that can fail succeeded; a
// program path that an Exec key can't hold fails before anything is written.
// A failure puts one line in *failure: what could not be done, and why.
bool RegisterFlvAssociation(bool flashVideoClass, const AssociationOptions& options = {},
                            std::string* failure = nullptr);

// The register operation of start-up: one try with each description; false
// (with the second try's reason) when neither did it.
bool RegisterDefaultPlayer(const AssociationOptions& options = {}, std::string* failure = nullptr);

// The player's "Set as Default" command. Per-user entries need no elevation,
// so the running process registers itself.
void SetAsDefaultPlayer(const AssociationOptions& options = {});

// The unregister operation of start-up: deletes the desktop entry and takes
// it out of mimeapps.list; a default that names another program stays. The
// icon and the MIME type stay installed. False, with one line in *failure,
// when the entry could not be deleted or a list could not be edited.
bool UnregisterFlvAssociation(std::string* failure = nullptr);
