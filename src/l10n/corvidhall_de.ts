<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AdminPlace</name>
    <message>
        <source>Admin Panel</source>
        <translation>Admin-Panel</translation>
    </message>
    <message>
        <source>The admin console arrives in a later version</source>
        <translation>Die Admin-Konsole kommt in einer späteren Version</translation>
    </message>
</context>
<context>
    <name>AppDateFormatter</name>
    <message>
        <source>just now</source>
        <translation>gerade eben</translation>
    </message>
    <message>
        <source>1 minute ago</source>
        <translation>vor 1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes ago</source>
        <translation>vor %1 Minuten</translation>
    </message>
    <message>
        <source>1 hour ago</source>
        <translation>vor 1 Stunde</translation>
    </message>
    <message>
        <source>%1 hours ago</source>
        <translation>vor %1 Stunden</translation>
    </message>
    <message>
        <source>1 day ago</source>
        <translation>vor 1 Tag</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>vor %1 Tagen</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
</context>
<context>
    <name>AppShellWrapper</name>
    <message>
        <source>Admin Panel</source>
        <translation>Admin-Panel</translation>
    </message>
</context>
<context>
    <name>AvatarCropScreen</name>
    <message>
        <source>Crop image</source>
        <translation>Bild zuschneiden</translation>
    </message>
    <message>
        <source>This file is not an image</source>
        <translation>Diese Datei ist kein Bild</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
</context>
<context>
    <name>ChannelView</name>
    <message>
        <source>Voice channel</source>
        <translation>Sprachkanal</translation>
    </message>
    <message>
        <source>Forum channel</source>
        <translation>Forumkanal</translation>
    </message>
    <message>
        <source>Text channel</source>
        <translation>Textkanal</translation>
    </message>
    <message>
        <source>Voice arrives in a later version</source>
        <translation>Sprachchat kommt in einer späteren Version</translation>
    </message>
    <message>
        <source>Forum posts arrive in a later version</source>
        <translation>Forenbeiträge kommen in einer späteren Version</translation>
    </message>
    <message>
        <source>Messages arrive in a later version</source>
        <translation>Nachrichten kommen in einer späteren Version</translation>
    </message>
</context>
<context>
    <name>ChromeBar</name>
    <message>
        <source>Close (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
</context>
<context>
    <name>DmList</name>
    <message>
        <source>Direct Messages</source>
        <translation>Direktnachrichten</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Neue Gruppe</translation>
    </message>
    <message>
        <source>In call</source>
        <translation>Im Anruf</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 weitere</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
</context>
<context>
    <name>DmMemberSidebarPanel</name>
    <message>
        <source>Members</source>
        <translation>Mitglieder</translation>
    </message>
    <message>
        <source> (You)</source>
        <translation> (Du)</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Eigentümer</translation>
    </message>
</context>
<context>
    <name>DmScreen</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Manage Group</source>
        <translation>Gruppe verwalten</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Mitglieder</translation>
    </message>
    <message>
        <source>This is the beginning of your conversation.</source>
        <translation>Hier beginnt eure Unterhaltung.</translation>
    </message>
    <message>
        <source>This conversation is not available</source>
        <translation>Diese Unterhaltung ist nicht verfügbar</translation>
    </message>
    <message>
        <source>It may have been deleted, or you are no longer a member.</source>
        <translation>Sie wurde vielleicht gelöscht, oder du bist kein Mitglied mehr.</translation>
    </message>
    <message>
        <source>Could not forward the message — please try again</source>
        <translation>Could not forward the message — please try again</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>Something unexpected happened — please try again</source>
        <translation>Etwas Unerwartetes ist passiert — bitte versuche es erneut</translation>
    </message>
</context>
<context>
    <name>ForgotPasswordScreen</name>
    <message>
        <source>Reset Password</source>
        <translation>Reset Password</translation>
    </message>
    <message>
        <source>Enter your email and we'll send you a reset link</source>
        <translation>Enter your email and we'll send you a reset link</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Send Reset Link</source>
        <translation>Send Reset Link</translation>
    </message>
    <message>
        <source>Check your email</source>
        <translation>Check your email</translation>
    </message>
    <message>
        <source>Back to Log In</source>
        <translation>Back to Log In</translation>
    </message>
</context>
<context>
    <name>FriendTile</name>
    <message>
        <source>Blocked</source>
        <translation>Blockiert</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Unblock</source>
        <translation>Entsperren</translation>
    </message>
</context>
<context>
    <name>FriendsScreen</name>
    <message>
        <source>Pending Requests</source>
        <translation>Ausstehende Anfragen</translation>
    </message>
    <message>
        <source>Add Friend</source>
        <translation>Freund hinzufügen</translation>
    </message>
    <message>
        <source>Set Status</source>
        <translation>Status festlegen</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Abwesend</translation>
    </message>
    <message>
        <source>Do Not Disturb</source>
        <translation>Nicht stören</translation>
    </message>
    <message>
        <source>Invisible</source>
        <translation>Unsichtbar</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Ausstehend</translation>
    </message>
    <message>
        <source>Blocked</source>
        <translation>Blockiert</translation>
    </message>
    <message>
        <source>Could not open DM</source>
        <translation>DM konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Nobody is blocked</source>
        <translation>Niemand ist blockiert</translation>
    </message>
    <message>
        <source>No friend is online</source>
        <translation>Kein Freund ist online</translation>
    </message>
    <message>
        <source>Select a friend to start chatting</source>
        <translation>Wähle einen Freund aus, um zu chatten</translation>
    </message>
</context>
<context>
    <name>GroupCreateSheet</name>
    <message>
        <source>New Group</source>
        <translation>Neue Gruppe</translation>
    </message>
    <message>
        <source>Group name (optional)</source>
        <translation>Gruppenname (optional)</translation>
    </message>
    <message>
        <source>Add People</source>
        <translation>Personen hinzufügen</translation>
    </message>
    <message>
        <source>No friends yet</source>
        <translation>Noch keine Freunde</translation>
    </message>
    <message>
        <source>Select at least 2 people</source>
        <translation>Mindestens 2 Personen auswählen</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>Gruppe erstellen</translation>
    </message>
    <message>
        <source>Could not create the group — please try again</source>
        <translation>Could not create the group — please try again</translation>
    </message>
</context>
<context>
    <name>GroupMemberSheet</name>
    <message>
        <source>Add Member</source>
        <translation>Mitglied hinzufügen</translation>
    </message>
    <message>
        <source>Enter full handle</source>
        <translation>Vollständigen Handle eingeben</translation>
    </message>
    <message>
        <source>e.g.</source>
        <translation>z.B.</translation>
    </message>
    <message>
        <source>Rename Group</source>
        <translation>Gruppe umbenennen</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Leave Group</source>
        <translation>Gruppe verlassen</translation>
    </message>
    <message>
        <source>Are you sure you want to leave this group?</source>
        <translation>Möchtest du diese Gruppe wirklich verlassen?</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Mitglieder</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Eigentümer</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Owner Only</source>
        <translation>Nur Eigentümer</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
</context>
<context>
    <name>ImagePickSheet</name>
    <message>
        <source>From Gallery</source>
        <translation>Aus Galerie</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
</context>
<context>
    <name>ImagePicking</name>
    <message>
        <source>Choose a picture</source>
        <translation>Bild auswählen</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.webp *.gif *.bmp)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.webp *.gif *.bmp)</translation>
    </message>
    <message>
        <source>No camera is available on this computer</source>
        <translation>An diesem Computer ist keine Kamera verfügbar</translation>
    </message>
</context>
<context>
    <name>LoginCountdown</name>
    <message>
        <source>0 seconds</source>
        <translation>0 seconds</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 seconds</translation>
    </message>
    <message>
        <source>%1 minutes %2 seconds</source>
        <translation>%1 minutes %2 seconds</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Welcome back!</source>
        <translation>Welcome back!</translation>
    </message>
    <message>
        <source>Too many login attempts</source>
        <translation>Too many login attempts</translation>
    </message>
    <message>
        <source>Please wait before trying again.</source>
        <translation>Please wait before trying again.</translation>
    </message>
    <message>
        <source>Account gesperrt</source>
        <translation>Account gesperrt</translation>
    </message>
    <message>
        <source>Dein Account wurde gesperrt.</source>
        <translation>Dein Account wurde gesperrt.</translation>
    </message>
    <message>
        <source>Entsperrt am: </source>
        <translation>Entsperrt am: </translation>
    </message>
    <message>
        <source>Dauerhaft gesperrt.</source>
        <translation>Dauerhaft gesperrt.</translation>
    </message>
    <message>
        <source>Email verified successfully! You can now log in.</source>
        <translation>Email verified successfully! You can now log in.</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Forgot Password?</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Don't have an account? Register</source>
        <translation>Don't have an account? Register</translation>
    </message>
</context>
<context>
    <name>MemberPanelPlace</name>
    <message>
        <source>Members</source>
        <translation>Mitglieder</translation>
    </message>
    <message>
        <source>No members to show</source>
        <translation>Keine Mitglieder anzuzeigen</translation>
    </message>
</context>
<context>
    <name>ModalScaffold</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Model3dStage</name>
    <message>
        <source>Drag to rotate • scroll to zoom</source>
        <translation>Ziehen zum Drehen • Scrollen zum Zoomen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>Model3dViewer</name>
    <message>
        <source>Loading 3D preview…</source>
        <translation>3D-Vorschau wird geladen…</translation>
    </message>
    <message>
        <source>3D model — download to view</source>
        <translation>3D-Modell — zum Ansehen herunterladen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>NotFoundPage</name>
    <message>
        <source>This page could not be opened</source>
        <translation>Diese Seite konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Page not found</source>
        <translation>Seite nicht gefunden</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
</context>
<context>
    <name>OwnerLeaveDialog</name>
    <message>
        <source>You are the owner</source>
        <translation>Du bist der Eigentümer</translation>
    </message>
    <message>
        <source>Transfer ownership or delete the group before leaving.</source>
        <translation>Übertrage das Eigentum oder lösche die Gruppe, bevor du sie verlässt.</translation>
    </message>
    <message>
        <source>Transfer to</source>
        <translation>Übertragen an</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Gruppe löschen</translation>
    </message>
    <message>
        <source>Transfer Ownership</source>
        <translation>Eigentümer übertragen</translation>
    </message>
</context>
<context>
    <name>PasswordStrength</name>
    <message>
        <source>Weak</source>
        <translation>Weak</translation>
    </message>
    <message>
        <source>Fair</source>
        <translation>Fair</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>Strong</source>
        <translation>Strong</translation>
    </message>
</context>
<context>
    <name>PasswordStrengthMeter</name>
    <message>
        <source>Add more characters, uppercase, numbers, or special characters to make your password stronger</source>
        <translation>Add more characters, uppercase, numbers, or special characters to make your password stronger</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <source>%1 arrives in a later version</source>
        <translation>%1 folgt in einer späteren Version</translation>
    </message>
</context>
<context>
    <name>RegisterScreen</name>
    <message>
        <source>Create an account</source>
        <translation>Create an account</translation>
    </message>
    <message>
        <source>Display Name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Already have an account? Log In</source>
        <translation>Bereits ein Konto? Anmelden</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Passwort verbergen</translation>
    </message>
</context>
<context>
    <name>RegisterValidator</name>
    <message>
        <source>Display name is required</source>
        <translation>Display name is required</translation>
    </message>
    <message>
        <source>Display name must be at least 2 characters</source>
        <translation>Display name must be at least 2 characters</translation>
    </message>
    <message>
        <source>Display name must be at most 32 characters</source>
        <translation>Display name must be at most 32 characters</translation>
    </message>
    <message>
        <source>Email is required</source>
        <translation>Email is required</translation>
    </message>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Please enter a valid email address</translation>
    </message>
    <message>
        <source>Password is required</source>
        <translation>Password is required</translation>
    </message>
    <message>
        <source>Password must be at least 8 characters</source>
        <translation>Password must be at least 8 characters</translation>
    </message>
    <message>
        <source>Password must be at most 128 characters</source>
        <translation>Password must be at most 128 characters</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Passwords do not match</translation>
    </message>
</context>
<context>
    <name>ResetPasswordScreen</name>
    <message>
        <source>Set New Password</source>
        <translation>Set New Password</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Confirm Password</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>Reset Password</translation>
    </message>
    <message>
        <source>Back to Log In</source>
        <translation>Back to Log In</translation>
    </message>
</context>
<context>
    <name>ServerRail</name>
    <message>
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Mentions</source>
        <translation>Erwähnungen</translation>
    </message>
    <message>
        <source>Admin Panel</source>
        <translation>Admin-Panel</translation>
    </message>
</context>
<context>
    <name>ServerSettingsRouteView</name>
    <message>
        <source>Server settings</source>
        <translation>Servereinstellungen</translation>
    </message>
    <message>
        <source>Server settings arrive in a later version</source>
        <translation>Die Servereinstellungen kommen in einer späteren Version</translation>
    </message>
</context>
<context>
    <name>ShareSheet</name>
    <message>
        <source>Share to CorvidHall</source>
        <translation>An CorvidHall teilen</translation>
    </message>
    <message>
        <source>Couldn&apos;t send — try again</source>
        <translation>Senden fehlgeschlagen — bitte erneut versuchen</translation>
    </message>
    <message>
        <source> couldn&apos;t be uploaded</source>
        <translation> konnte(n) nicht hochgeladen werden</translation>
    </message>
    <message>
        <source>Sent to %1</source>
        <translation>An %1 gesendet</translation>
    </message>
    <message>
        <source>Search channels, DMs, friends…</source>
        <translation>Kanäle, DMs, Freunde suchen…</translation>
    </message>
    <message>
        <source>No destinations yet</source>
        <translation>Noch keine Ziele</translation>
    </message>
    <message>
        <source>Join a server or start a conversation first.</source>
        <translation>Tritt erst einem Server bei oder starte eine Unterhaltung.</translation>
    </message>
    <message>
        <source>1 attachment</source>
        <translation>1 Anhang</translation>
    </message>
    <message>
        <source>%1 attachments</source>
        <translation>%1 Anhänge</translation>
    </message>
    <message>
        <source>Add a message…</source>
        <translation>Nachricht hinzufügen…</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Wird gesendet…</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Direct Message</source>
        <translation>Direktnachricht</translation>
    </message>
    <message>
        <source>Direct Messages</source>
        <translation>Direktnachrichten</translation>
    </message>
    <message>
        <source>Group DMs</source>
        <translation>Gruppen-DMs</translation>
    </message>
    <message>
        <source>Friends</source>
        <translation>Freunde</translation>
    </message>
</context>
<context>
    <name>TextInputDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>%1 attachment</source>
        <translation>%1 Anhang</translation>
    </message>
    <message>
        <source>%1 attachments</source>
        <translation>%1 Anhänge</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>An update is ready — restart to apply it</source>
        <translation>Ein Update ist bereit — starte neu, um es anzuwenden</translation>
    </message>
</context>
<context>
    <name>UserActionConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>UserActions</name>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>View Profile</source>
        <translation>Profil ansehen</translation>
    </message>
    <message>
        <source>Copy Handle</source>
        <translation>Handle kopieren</translation>
    </message>
    <message>
        <source>Handle copied</source>
        <translation>Handle kopiert</translation>
    </message>
    <message>
        <source>Add Friend</source>
        <translation>Freund hinzufügen</translation>
    </message>
    <message>
        <source>Accept Friend</source>
        <translation>Anfrage annehmen</translation>
    </message>
    <message>
        <source>Remove Friend</source>
        <translation>Freund entfernen</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Blockieren</translation>
    </message>
    <message>
        <source>Unblock</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>Ignore soundboard</source>
        <translation>Soundboard ignorieren</translation>
    </message>
    <message>
        <source>Unignore soundboard</source>
        <translation>Soundboard nicht mehr ignorieren</translation>
    </message>
    <message>
        <source>Copy User ID</source>
        <translation>Benutzer-ID kopieren</translation>
    </message>
    <message>
        <source>User ID copied</source>
        <translation>Benutzer-ID kopiert</translation>
    </message>
    <message>
        <source>Kick</source>
        <translation>Kicken</translation>
    </message>
    <message>
        <source>Ban</source>
        <translation>Bannen</translation>
    </message>
    <message>
        <source>Manage Roles</source>
        <translation>Rollen verwalten</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Melden</translation>
    </message>
    <message>
        <source>Could not open DM</source>
        <translation>DM konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Bist du sicher?</translation>
    </message>
    <message>
        <source>Kick %1 from the server?</source>
        <translation>%1 vom Server kicken?</translation>
    </message>
    <message>
        <source>Ban %1? They won&apos;t be able to rejoin.</source>
        <translation>%1 bannen? Sie können nicht erneut beitreten.</translation>
    </message>
</context>
<context>
    <name>VerifyEmailScreen</name>
    <message>
        <source>Email Verified!</source>
        <translation>Email Verified!</translation>
    </message>
    <message>
        <source>Verification Failed</source>
        <translation>Verification Failed</translation>
    </message>
    <message>
        <source>Invalid Link</source>
        <translation>Invalid Link</translation>
    </message>
    <message>
        <source>Your account has been verified. You can now log in.</source>
        <translation>Your account has been verified. You can now log in.</translation>
    </message>
    <message>
        <source>An error occurred during verification.</source>
        <translation>An error occurred during verification.</translation>
    </message>
    <message>
        <source>This verification link is not valid. Please request a new one.</source>
        <translation>This verification link is not valid. Please request a new one.</translation>
    </message>
    <message>
        <source>Go to Login</source>
        <translation>Go to Login</translation>
    </message>
    <message>
        <source>Request New Link</source>
        <translation>Request New Link</translation>
    </message>
    <message>
        <source>Back to Login</source>
        <translation>Back to Login</translation>
    </message>
</context>
<context>
    <name>VerifyInboxScreen</name>
    <message>
        <source>Check your email</source>
        <translation>Check your email</translation>
    </message>
    <message>
        <source>We've sent a verification link to </source>
        <translation>We've sent a verification link to </translation>
    </message>
    <message>
        <source>We've sent a verification link to your email address.</source>
        <translation>We've sent a verification link to your email address.</translation>
    </message>
    <message>
        <source>Resend verification email</source>
        <translation>Bestätigungs-E-Mail erneut senden</translation>
    </message>
    <message>
        <source>Back to Login</source>
        <translation>Zurück zur Anmeldung</translation>
    </message>
</context>
<context>
    <name>WireframeToggleButton</name>
    <message>
        <source>Solid</source>
        <translation>Solide</translation>
    </message>
    <message>
        <source>Wireframe</source>
        <translation>Drahtgitter</translation>
    </message>
</context>
<context>
    <name>ch::AuthNotifier</name>
    <message>
        <source>Login failed — please try again</source>
        <translation>Anmeldung fehlgeschlagen — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Invalid credentials</source>
        <translation>Ungültige Anmeldedaten</translation>
    </message>
    <message>
        <source>Registration failed — please try again</source>
        <translation>Registrierung fehlgeschlagen — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Could not resend the verification email — please try again</source>
        <translation>Die Bestätigungs-E-Mail konnte nicht erneut gesendet werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Passwords do not match</translation>
    </message>
</context>
<context>
    <name>ch::ForgotPasswordViewModel</name>
    <message>
        <source>Could not send the reset link — please try again</source>
        <translation>Der Link zum Zurücksetzen konnte nicht gesendet werden — bitte versuche es erneut</translation>
    </message>
</context>
<context>
    <name>ch::ImageFiles</name>
    <message>
        <source>The file could not be read</source>
        <translation>Die Datei konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>This image is too large (at most 20 MB)</source>
        <translation>Dieses Bild ist zu groß (höchstens 20 MB)</translation>
    </message>
    <message>
        <source>This file is not an image</source>
        <translation>Diese Datei ist kein Bild</translation>
    </message>
</context>
<context>
    <name>ch::LoginViewModel</name>
    <message>
        <source>Email verified!</source>
        <translation>E-Mail bestätigt!</translation>
    </message>
</context>
<context>
    <name>ch::ResetPasswordViewModel</name>
    <message>
        <source>To set your new password, open the reset link in the email we sent you.</source>
        <translation>Um dein neues Passwort festzulegen, öffne den Link zum Zurücksetzen in der E-Mail, die wir dir geschickt haben.</translation>
    </message>
</context>
<context>
    <name>ch::VerifyInboxViewModel</name>
    <message>
        <source>Email sent! Check your inbox.</source>
        <translation>Email sent! Check your inbox.</translation>
    </message>
</context>
<context>
    <name>KeybindCapture</name>
    <message>
        <source>Unbound</source>
        <translation>Nicht belegt</translation>
    </message>
    <message>
        <source>Press a key…</source>
        <translation>Taste drücken…</translation>
    </message>
</context>
<context>
    <name>NotificationService</name>
    <message>
        <source>%1 accepted your friend request</source>
        <translation>%1 accepted your friend request</translation>
    </message>
    <message>
        <source>%1 is calling…</source>
        <translation>%1 ruft an…</translation>
    </message>
    <message>
        <source>%1 sent you a friend request</source>
        <translation>%1 sent you a friend request</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Call started</source>
        <translation>Call started</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Friend Request</source>
        <translation>Friend Request</translation>
    </message>
    <message>
        <source>Friend Request Accepted</source>
        <translation>Friend Request Accepted</translation>
    </message>
    <message>
        <source>Incoming call</source>
        <translation>Eingehender Anruf</translation>
    </message>
    <message>
        <source>Mention</source>
        <translation>Mention</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Tap to join</source>
        <translation>Tap to join</translation>
    </message>
</context>
<context>
    <name>Rarity</name>
    <message>
        <source>Uncommon</source>
        <translation>Ungewöhnlich</translation>
    </message>
    <message>
        <source>Rare</source>
        <translation>Selten</translation>
    </message>
    <message>
        <source>Epic</source>
        <translation>Episch</translation>
    </message>
    <message>
        <source>Legendary</source>
        <translation>Legendär</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>ch::AttachmentUploadNotifier</name>
    <message>
        <source>Connection failed — check your network</source>
        <translation>Verbindung fehlgeschlagen — prüfe dein Netzwerk</translation>
    </message>
    <message>
        <source>Upload failed</source>
        <translation>Hochladen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Upload rejected by server</source>
        <translation>Hochladen vom Server abgelehnt</translation>
    </message>
    <message>
        <source>No permission to upload here</source>
        <translation>Keine Berechtigung, hier hochzuladen</translation>
    </message>
    <message>
        <source>Upload endpoint not found</source>
        <translation>Upload-Adresse nicht gefunden</translation>
    </message>
    <message>
        <source>File too large for this server</source>
        <translation>Datei zu groß für diesen Server</translation>
    </message>
    <message>
        <source>Too many uploads — try again shortly</source>
        <translation>Zu viele Uploads — versuche es gleich noch einmal</translation>
    </message>
    <message>
        <source>Server unavailable — try again later</source>
        <translation>Server nicht erreichbar — versuche es später erneut</translation>
    </message>
    <message>
        <source>Server error (%1)</source>
        <translation>Serverfehler (%1)</translation>
    </message>
    <message>
        <source>File too large (%1 MB — max %2 MB)</source>
        <translation>Datei zu groß (%1 MB — max. %2 MB)</translation>
    </message>
    <message>
        <source>Maximum 10 attachments per message</source>
        <translation>Höchstens 10 Anhänge pro Nachricht</translation>
    </message>
    <message>
        <source>Only 1 more attachment can be added (max 10)</source>
        <translation>Nur noch 1 Anhang kann hinzugefügt werden (max. 10)</translation>
    </message>
    <message>
        <source>Only %1 more attachments can be added (max 10)</source>
        <translation>Nur noch %1 Anhänge können hinzugefügt werden (max. 10)</translation>
    </message>
    <message>
        <source>Scan is taking longer than expected — try refreshing</source>
        <translation>Die Prüfung dauert länger als erwartet — versuche es mit Aktualisieren</translation>
    </message>
    <message>
        <source>Access denied or attachment not found</source>
        <translation>Zugriff verweigert oder Anhang nicht gefunden</translation>
    </message>
</context>
<context>
    <name>ch::DesktopShell</name>
    <message>
        <source>Öffnen</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Sprecher-Overlay umschalten</source>
        <translation>Sprecher-Overlay umschalten</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>ch::ConversationNotifier</name>
    <message>
        <source>Could not load messages — please try again</source>
        <translation>Nachrichten konnten nicht geladen werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Could not send the message — please try again</source>
        <translation>Die Nachricht konnte nicht gesendet werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Could not save the edit — please try again</source>
        <translation>Die Änderung konnte nicht gespeichert werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Could not delete the message — please try again</source>
        <translation>Die Nachricht konnte nicht gelöscht werden — bitte versuche es erneut</translation>
    </message>
</context>
</TS>
