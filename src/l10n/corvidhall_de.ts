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
    <message>
        <source>User Settings</source>
        <translation>Benutzereinstellungen</translation>
    </message>
</context>
<context>
    <name>ChannelView</name>
    <message>
        <source>Can't reach %1 — reconnecting…</source>
        <translation>%1 ist nicht erreichbar — Verbindung wird wiederhergestellt…</translation>
    </message>
    <message>
        <source>Can't reach this server — reconnecting…</source>
        <translation>Dieser Server ist nicht erreichbar — Verbindung wird wiederhergestellt…</translation>
    </message>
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
    <name>EmojiPickerSheet</name>
    <message>
        <source>Search emoji…</source>
        <translation>Emoji suchen…</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Server Emoji</source>
        <translation>Server-Emoji</translation>
    </message>
    <message>
        <source>No Recents</source>
        <translation>Keine zuletzt verwendeten</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
    <message>
        <source>No emoji found</source>
        <translation>Kein Emoji gefunden</translation>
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
    <name>ImageCropScreen</name>
    <message>
        <source>The image could not be cropped</source>
        <translation>Das Bild konnte nicht zugeschnitten werden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Crop profile picture</source>
        <translation>Profilbild zuschneiden</translation>
    </message>
    <message>
        <source>Crop image</source>
        <translation>Bild zuschneiden</translation>
    </message>
    <message>
        <source>This file is not an image</source>
        <translation>Diese Datei ist kein Bild</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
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
    <name>AttachFileDialog</name>
    <message>
        <source>Attach file</source>
        <translation>Attach file</translation>
    </message>
</context>
<context>
    <name>ImageFileDialog</name>
    <message>
        <source>Choose a picture</source>
        <translation>Bild auswählen</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.webp *.gif *.bmp)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.webp *.gif *.bmp)</translation>
    </message>
</context>
<context>
    <name>ImagePicking</name>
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
    <name>OverlayPanel</name>
    <message>
        <source>Speaker overlay</source>
        <translation>Sprecher-Overlay</translation>
    </message>
    <message>
        <source>Shows who&apos;s talking as a small always-on-top overlay</source>
        <translation>Zeigt als kleines, immer sichtbares Overlay, wer gerade spricht</translation>
    </message>
    <message>
        <source>Not available on GNOME Wayland — try an Xorg session</source>
        <translation>Unter GNOME-Wayland nicht verfügbar — Xorg-Sitzung nutzen</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Speakers only</source>
        <translation>Nur Sprecher</translation>
    </message>
    <message>
        <source>Everyone, speakers highlighted</source>
        <translation>Alle, Sprecher hervorgehoben</translation>
    </message>
    <message>
        <source>Speakers + recently active</source>
        <translation>Sprecher + zuletzt aktiv</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Avatars only</source>
        <translation>Nur Avatare</translation>
    </message>
    <message>
        <source>Avatars + names</source>
        <translation>Avatare + Namen</translation>
    </message>
    <message>
        <source>Names only</source>
        <translation>Nur Namen</translation>
    </message>
    <message>
        <source>Recent window</source>
        <translation>Zeitfenster &quot;zuletzt aktiv&quot;</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Avatar size</source>
        <translation>Avatargröße</translation>
    </message>
    <message>
        <source>Max shown</source>
        <translation>Maximal angezeigt</translation>
    </message>
    <message>
        <source>Stack direction</source>
        <translation>Stapelrichtung</translation>
    </message>
    <message>
        <source>Top to bottom</source>
        <translation>Von oben nach unten</translation>
    </message>
    <message>
        <source>Bottom to top</source>
        <translation>Von unten nach oben</translation>
    </message>
    <message>
        <source>X position</source>
        <translation>X-Position</translation>
    </message>
    <message>
        <source>Y position</source>
        <translation>Y-Position</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>Monitor %1</source>
        <translation>Monitor %1</translation>
    </message>
    <message>
        <source>Show preview</source>
        <translation>Vorschau anzeigen</translation>
    </message>
    <message>
        <source>Hide preview</source>
        <translation>Vorschau schließen</translation>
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
    <name>ReportSheet</name>
    <message>
        <source>Report</source>
        <translation>Melden</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Additional details (optional)</source>
        <translation>Weitere Details (optional)</translation>
    </message>
    <message>
        <source>Describe what's wrong…</source>
        <translation>Beschreibe das Problem…</translation>
    </message>
    <message>
        <source>Submit report</source>
        <translation>Meldung absenden</translation>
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
    <message>
        <source>User Settings</source>
        <translation>Benutzereinstellungen</translation>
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
    <message>
        <source>Update available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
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
        <source>Ban %1? They won't be able to rejoin.</source>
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
        <source>You were signed out because another account signed in with this profile.</source>
        <translation>Du wurdest abgemeldet, weil sich mit diesem Profil ein anderes Konto angemeldet hat.</translation>
    </message>
    <message>
        <source>Signed out on this device, but the service could not be reached: the session may stay active there until it expires.</source>
        <translation>Auf diesem Gerät abgemeldet, aber der Dienst war nicht erreichbar: Die Sitzung kann dort aktiv bleiben, bis sie abläuft.</translation>
    </message>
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
    <name>ch::EmojiPickerModel</name>
    <message>
        <source>%1 Emoji</source>
        <translation>%1-Emoji</translation>
    </message>
    <message>
        <source>Recently used</source>
        <translation>Zuletzt verwendet</translation>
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
    <name>ch::ReportSheetModel</name>
    <message>
        <source>Your report has been submitted.</source>
        <translation>Deine Meldung wurde eingereicht.</translation>
    </message>
    <message>
        <source>Child sexual abuse material</source>
        <translation>Kindesmissbrauchsmaterial</translation>
    </message>
    <message>
        <source>Illegal content</source>
        <translation>Illegale Inhalte</translation>
    </message>
    <message>
        <source>Terrorism / extremism</source>
        <translation>Terrorismus / Extremismus</translation>
    </message>
    <message>
        <source>Hate speech</source>
        <translation>Hassrede</translation>
    </message>
    <message>
        <source>Harassment / bullying</source>
        <translation>Belästigung / Mobbing</translation>
    </message>
    <message>
        <source>Spam</source>
        <translation>Spam</translation>
    </message>
    <message>
        <source>Misinformation</source>
        <translation>Fehlinformation</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Failed to submit report. Please try again.</source>
        <translation>Meldung fehlgeschlagen. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>You've already reported this.</source>
        <translation>Du hast dies bereits gemeldet.</translation>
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
    <name>ch::AttachmentUploadPipeline</name>
    <message>
        <source>Connection failed — check your network</source>
        <translation>Connection failed — check your network</translation>
    </message>
    <message>
        <source>Upload failed</source>
        <translation>Upload failed</translation>
    </message>
    <message>
        <source>Upload rejected by server</source>
        <translation>Upload rejected by server</translation>
    </message>
    <message>
        <source>No permission to upload here</source>
        <translation>No permission to upload here</translation>
    </message>
    <message>
        <source>Upload endpoint not found</source>
        <translation>Upload endpoint not found</translation>
    </message>
    <message>
        <source>File too large for this server</source>
        <translation>File too large for this server</translation>
    </message>
    <message>
        <source>Too many uploads — try again shortly</source>
        <translation>Too many uploads — try again shortly</translation>
    </message>
    <message>
        <source>Server unavailable — try again later</source>
        <translation>Server unavailable — try again later</translation>
    </message>
    <message>
        <source>Server error (%1)</source>
        <translation>Server error (%1)</translation>
    </message>
    <message>
        <source>File too large (%1 MB — max %2 MB)</source>
        <translation>File too large (%1 MB — max %2 MB)</translation>
    </message>
    <message>
        <source>Maximum 10 attachments per message</source>
        <translation>Maximum 10 attachments per message</translation>
    </message>
    <message>
        <source>Only 1 more attachment can be added (max 10)</source>
        <translation>Only 1 more attachment can be added (max 10)</translation>
    </message>
    <message>
        <source>Only %1 more attachments can be added (max 10)</source>
        <translation>Only %1 more attachments can be added (max 10)</translation>
    </message>
    <message>
        <source>Scan is taking longer than expected — try refreshing</source>
        <translation>Scan is taking longer than expected — try refreshing</translation>
    </message>
    <message>
        <source>Access denied or attachment not found</source>
        <translation>Access denied or attachment not found</translation>
    </message>
    <message>
        <source>Could not read: %1</source>
        <translation>Nicht lesbar: %1</translation>
    </message>
</context>
<context>
    <name>ch::DesktopShell</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Toggle speaker overlay</source>
        <translation>Sprecher-Overlay umschalten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>ch::ConversationNotifier</name>
    <message>
        <source>Could not load messages — please try again</source>
        <translation>Could not load messages — please try again</translation>
    </message>
    <message>
        <source>Could not send the message — please try again</source>
        <translation>Die Nachricht konnte nicht gesendet werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Could not save the edit — please try again</source>
        <translation>Could not save the edit — please try again</translation>
    </message>
    <message>
        <source>Could not delete the message — please try again</source>
        <translation>Could not delete the message — please try again</translation>
    </message>
</context>
<context>
    <name>AddServerSheet</name>
    <message>
        <source>Add a Server</source>
        <translation>Server hinzufügen</translation>
    </message>
    <message>
        <source>Create a Server</source>
        <translation>Server erstellen</translation>
    </message>
    <message>
        <source>Join a Server</source>
        <translation>Server beitreten</translation>
    </message>
    <message>
        <source>Import from Discord</source>
        <translation>Von Discord importieren</translation>
    </message>
</context>
<context>
    <name>CategoryNameDialog</name>
    <message>
        <source>Edit Category Name</source>
        <translation>Kategoriename bearbeiten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>ChannelDialogs</name>
    <message>
        <source>New Voice Channel</source>
        <translation>Neuer Sprachkanal</translation>
    </message>
    <message>
        <source>New Text Channel</source>
        <translation>Neuer Textkanal</translation>
    </message>
    <message>
        <source>Could not create the channel — please try again</source>
        <translation>Der Kanal konnte nicht erstellt werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Could not save the channel — please try again</source>
        <translation>Der Kanal konnte nicht gespeichert werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Could not save the voice settings — please try again</source>
        <translation>Die Spracheinstellungen konnten nicht gespeichert werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Could not save the voice-message setting — please try again</source>
        <translation>Die Sprachnachrichten-Einstellung konnte nicht gespeichert werden — bitte versuche es erneut</translation>
    </message>
</context>
<context>
    <name>ChannelList</name>
    <message>
        <source>Category Permissions</source>
        <translation>Kategorie-Berechtigungen</translation>
    </message>
    <message>
        <source>Delete Category</source>
        <translation>Kategorie löschen</translation>
    </message>
    <message>
        <source>Delete category "%1"? Channels inside will become uncategorized.</source>
        <translation>Kategorie "%1" löschen? Kanäle darin werden ohne Kategorie.</translation>
    </message>
    <message>
        <source>Channel Permissions</source>
        <translation>Kanal-Berechtigungen</translation>
    </message>
    <message>
        <source>Delete Channel</source>
        <translation>Kanal löschen</translation>
    </message>
    <message>
        <source>Delete #%1? This cannot be undone.</source>
        <translation>#%1 löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Invite People</source>
        <translation>Leute einladen</translation>
    </message>
    <message>
        <source>Channel ID copied</source>
        <translation>Channel ID copied</translation>
    </message>
    <message>
        <source>Could not rename the category — please try again</source>
        <translation>Die Kategorie konnte nicht umbenannt werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Could not delete the category — please try again</source>
        <translation>Die Kategorie konnte nicht gelöscht werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Could not delete the channel — please try again</source>
        <translation>Der Kanal konnte nicht gelöscht werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Edit Category Name</source>
        <translation>Kategoriename bearbeiten</translation>
    </message>
    <message>
        <source>Copy Channel ID</source>
        <translation>Copy Channel ID</translation>
    </message>
    <message>
        <source>Unmute Channel</source>
        <translation>Kanal Stummschaltung aufheben</translation>
    </message>
    <message>
        <source>Mute Channel</source>
        <translation>Kanal stummschalten</translation>
    </message>
    <message>
        <source>Edit Channel</source>
        <translation>Kanal bearbeiten</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Server Settings</translation>
    </message>
</context>
<context>
    <name>ConfirmDeleteDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>CreateChannelDialog</name>
    <message>
        <source>Channel Name</source>
        <translation>Kanalname</translation>
    </message>
    <message>
        <source>Max Users (0 = unlimited)</source>
        <translation>Max. Nutzer (0 = unbegrenzt)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
</context>
<context>
    <name>EditChannelDialog</name>
    <message>
        <source>Edit Channel</source>
        <translation>Kanal bearbeiten</translation>
    </message>
    <message>
        <source>Channel Name</source>
        <translation>Kanalname</translation>
    </message>
    <message>
        <source>Topic (optional)</source>
        <translation>Thema (optional)</translation>
    </message>
    <message>
        <source>Max Users (0 = unlimited)</source>
        <translation>Max. Nutzer (0 = unbegrenzt)</translation>
    </message>
    <message>
        <source>Voice Quality</source>
        <translation>Sprachqualität</translation>
    </message>
    <message>
        <source>Voice quality</source>
        <translation>Sprachqualität</translation>
    </message>
    <message>
        <source>Higher bitrate means clearer audio but uses more bandwidth.</source>
        <translation>Eine höhere Bitrate bedeutet klareren Klang, verbraucht aber mehr Bandbreite.</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Two-channel (left/right) audio. Doubles bandwidth — useful for music, unnecessary for talking.</source>
        <translation>Zweikanal-Audio (links/rechts). Verdoppelt die Bandbreite — nützlich für Musik, für Gespräche unnötig.</translation>
    </message>
    <message>
        <source>Silence suppression (DTX)</source>
        <translation>Stilleunterdrückung (DTX)</translation>
    </message>
    <message>
        <source>Discontinuous Transmission — stops sending audio during silence to save bandwidth. Off keeps a constant stream.</source>
        <translation>Diskontinuierliche Übertragung — stoppt das Senden bei Stille, um Bandbreite zu sparen. Aus hält einen konstanten Stream.</translation>
    </message>
    <message>
        <source>Packet-loss protection (RED)</source>
        <translation>Paketverlustschutz (RED)</translation>
    </message>
    <message>
        <source>Redundant Encoding — sends duplicate audio packets so brief packet loss isn't heard, at the cost of more bandwidth.</source>
        <translation>Redundante Kodierung — sendet doppelte Audiopakete, sodass kurzer Paketverlust nicht hörbar ist, auf Kosten von mehr Bandbreite.</translation>
    </message>
    <message>
        <source>Allow voice messages</source>
        <translation>Sprachnachrichten erlauben</translation>
    </message>
    <message>
        <source>Inheriting from server default</source>
        <translation>Übernimmt die Server-Voreinstellung</translation>
    </message>
    <message>
        <source>Overriding the server default for this channel</source>
        <translation>Überschreibt die Server-Voreinstellung für diesen Kanal</translation>
    </message>
    <message>
        <source>Channel Permissions</source>
        <translation>Kanal-Berechtigungen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>FolderEditDialog</name>
    <message>
        <source>Edit folder</source>
        <translation>Ordner bearbeiten</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>Ordnername</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>MemberPanel</name>
    <message>
        <source>Members</source>
        <translation>Mitglieder</translation>
    </message>
</context>
<context>
    <name>MemberSidebarPanel</name>
    <message>
        <source>Members</source>
        <translation>Mitglieder</translation>
    </message>
</context>
<context>
    <name>RailActions</name>
    <message>
        <source>User Settings</source>
        <translation>Benutzereinstellungen</translation>
    </message>
    <message>
        <source>Server Profile</source>
        <translation>Server-Profil</translation>
    </message>
</context>
<context>
    <name>ServerList</name>
    <message>
        <source>Mentions</source>
        <translation>Erwähnungen</translation>
    </message>
    <message>
        <source>Add a Server</source>
        <translation>Server hinzufügen</translation>
    </message>
</context>
<context>
    <name>ServerProfile</name>
    <message>
        <source>Failed to save profile</source>
        <translation>Profil konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Failed to reset profile</source>
        <translation>Profil konnte nicht zurückgesetzt werden</translation>
    </message>
    <message>
        <source>Reset to global</source>
        <translation>Auf globales Profil zurücksetzen</translation>
    </message>
    <message>
        <source>Failed to upload avatar</source>
        <translation>Avatar-Upload fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>ServerProfileDialog</name>
    <message>
        <source>These settings arrive in a later version</source>
        <translation>Diese Einstellungen kommen in einer späteren Version</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Whisper</source>
        <translation>Flüstern</translation>
    </message>
    <message>
        <source>Server Avatar</source>
        <translation>Server-Avatar</translation>
    </message>
    <message>
        <source>Display name on this server</source>
        <translation>Anzeigename auf diesem Server</translation>
    </message>
    <message>
        <source>Reset to global</source>
        <translation>Auf globales Profil zurücksetzen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>ServerRailModel</name>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Server Einstellungen</translation>
    </message>
    <message>
        <source>Invite People</source>
        <translation>Leute einladen</translation>
    </message>
    <message>
        <source>Edit Server Profile</source>
        <translation>Server-Profil bearbeiten</translation>
    </message>
    <message>
        <source>Unmute Server</source>
        <translation>Server Stummschaltung aufheben</translation>
    </message>
    <message>
        <source>Mute Server</source>
        <translation>Server stummschalten</translation>
    </message>
    <message>
        <source>Report server</source>
        <translation>Server melden</translation>
    </message>
    <message>
        <source>Leave Server</source>
        <translation>Server verlassen</translation>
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
        <translation>Bitte nicht stören</translation>
    </message>
    <message>
        <source>Invisible</source>
        <translation>Unsichtbar</translation>
    </message>
    <message>
        <source>Could not leave the server — please try again</source>
        <translation>Der Server konnte nicht verlassen werden — bitte versuche es erneut</translation>
    </message>
</context>
<context>
    <name>ch::VoiceStateMachine</name>
    <message>
        <source>Could not connect to voice — please try again</source>
        <translation>Verbindung zum Sprachkanal fehlgeschlagen — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>The voice connection was lost — join the channel again</source>
        <translation>Die Sprachverbindung wurde unterbrochen — tritt dem Kanal erneut bei</translation>
    </message>
</context>
<context>
    <name>ch::VoiceSessionWiring</name>
    <message>
        <source>This voice channel no longer exists</source>
        <translation>Dieser Sprachkanal existiert nicht mehr</translation>
    </message>
</context>
<context>
    <name>VoiceControls</name>
    <message>
        <source>Connecting…</source>
        <translation>Verbinde…</translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation>Sprachverbindung getrennt</translation>
    </message>
    <message>
        <source>Voice connection: good</source>
        <translation>Sprachverbindung: gut</translation>
    </message>
    <message>
        <source>Voice connection: fair</source>
        <translation>Sprachverbindung: mäßig</translation>
    </message>
    <message>
        <source>Voice connection: poor</source>
        <translation>Sprachverbindung: schlecht</translation>
    </message>
    <message>
        <source>Voice connection</source>
        <translation>Sprachverbindung</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Stummschaltung aufheben</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stummschalten</translation>
    </message>
    <message>
        <source>Undeafen</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Deafen</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Soundboard</source>
        <translation>Soundboard</translation>
    </message>
</context>
<context>
    <name>CreateServerDialog</name>
    <message>
        <source>Create Server</source>
        <translation>Server erstellen</translation>
    </message>
    <message>
        <source>SERVER NAME</source>
        <translation>SERVERNAME</translation>
    </message>
    <message>
        <source>Server Name</source>
        <translation>Servername</translation>
    </message>
    <message>
        <source>DESCRIPTION</source>
        <translation>BESCHREIBUNG</translation>
    </message>
    <message>
        <source>Description (optional)</source>
        <translation>Beschreibung (optional)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
</context>
<context>
    <name>InviteDialog</name>
    <message>
        <source>Share an invite</source>
        <translation>Einladung teilen</translation>
    </message>
    <message>
        <source>Couldn't create an invite.</source>
        <translation>Einladung konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Server Link</source>
        <translation>Server-Link</translation>
    </message>
    <message>
        <source>Invite Code</source>
        <translation>Einladungscode</translation>
    </message>
    <message>
        <source>Permanent link — always works, never expires.</source>
        <translation>Permanenter Link — funktioniert immer, läuft nie ab.</translation>
    </message>
    <message>
        <source>Optionally limit how many times it can be used, or set it to expire.</source>
        <translation>Kann optional auf eine Anzahl Nutzungen begrenzt werden oder ablaufen.</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Max uses</source>
        <translation>Max. Nutzungen</translation>
    </message>
    <message>
        <source>Expires</source>
        <translation>Läuft ab</translation>
    </message>
    <message>
        <source>Friends</source>
        <translation>Freunde</translation>
    </message>
    <message>
        <source>Invite by handle</source>
        <translation>Per Handle einladen</translation>
    </message>
    <message>
        <source>Send as DM</source>
        <translation>Als DM senden</translation>
    </message>
</context>
<context>
    <name>JoinServerDialog</name>
    <message>
        <source>Join a Server</source>
        <translation>Server beitreten</translation>
    </message>
    <message>
        <source>Enter a handle to find and join a community.</source>
        <translation>Gib ein Handle ein, um eine Community zu finden und beizutreten.</translation>
    </message>
    <message>
        <source>SERVER HANDLE</source>
        <translation>SERVER-HANDLE</translation>
    </message>
    <message>
        <source>e.g. gaming-zone</source>
        <translation>z. B. gaming-zone</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Join Server</source>
        <translation>Server beitreten</translation>
    </message>
    <message>
        <source>Look Up</source>
        <translation>Nachschlagen</translation>
    </message>
</context>
<context>
    <name>ServerJoinLanding</name>
    <message>
        <source>This invite has expired or is no longer valid.</source>
        <translation>Diese Einladung ist abgelaufen oder ungültig.</translation>
    </message>
    <message>
        <source>This invite link is invalid.</source>
        <translation>Dieser Einladungslink ist ungültig.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Log in to join</source>
        <translation>Zum Beitreten anmelden</translation>
    </message>
    <message>
        <source>Open server</source>
        <translation>Server öffnen</translation>
    </message>
    <message>
        <source>Open in app</source>
        <translation>In der App öffnen</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Opening the app…</source>
        <translation>App wird geöffnet …</translation>
    </message>
    <message>
        <source>Don't have it yet?</source>
        <translation>Noch nicht installiert?</translation>
    </message>
    <message>
        <source>Download for desktop</source>
        <translation>Für Desktop herunterladen</translation>
    </message>
</context>
<context>
    <name>ServerTemplateImportDialog</name>
    <message>
        <source>Import from Discord</source>
        <translation>Von Discord importieren</translation>
    </message>
    <message>
        <source>In Discord: Server Settings → Template → Generate, then paste the link here.</source>
        <translation>In Discord: Servereinstellungen → Vorlage → Generieren, dann den Link hier einfügen.</translation>
    </message>
    <message>
        <source>TEMPLATE LINK</source>
        <translation>VORLAGEN-LINK</translation>
    </message>
    <message>
        <source>Doesn't look like a Discord template link — we'll let the server decide.</source>
        <translation>Sieht nicht wie ein Discord-Vorlagenlink aus — der Server entscheidet endgültig.</translation>
    </message>
    <message>
        <source>Importing…</source>
        <translation>Wird importiert…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
</context>
<context>
    <name>ch::CreateServerDialogModel</name>
    <message>
        <source>Server name is required.</source>
        <translation>Servername ist erforderlich.</translation>
    </message>
    <message>
        <source>You've reached your limit. Please try again later.</source>
        <translation>Limit erreicht. Bitte versuche es später erneut.</translation>
    </message>
    <message>
        <source>Failed to create server. Please try again.</source>
        <translation>Server konnte nicht erstellt werden.</translation>
    </message>
</context>
<context>
    <name>ch::InviteDialogModel</name>
    <message>
        <source>Unlimited</source>
        <translation>Unbegrenzt</translation>
    </message>
    <message>
        <source>%1 use</source>
        <translation>%1 Nutzung</translation>
    </message>
    <message>
        <source>%1 uses</source>
        <translation>%1 Nutzungen</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 Minuten</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>6 hours</source>
        <translation>6 Stunden</translation>
    </message>
    <message>
        <source>12 hours</source>
        <translation>12 Stunden</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 Tage</translation>
    </message>
    <message>
        <source>Invite link copied</source>
        <translation>Einladungslink kopiert</translation>
    </message>
    <message>
        <source>Could not send the invite — please try again</source>
        <translation>Einladung konnte nicht gesendet werden — bitte versuche es erneut</translation>
    </message>
    <message>
        <source>Invite sent</source>
        <translation>Einladung gesendet</translation>
    </message>
</context>
<context>
    <name>ch::JoinServerDialogModel</name>
    <message>
        <source>Server not found or timed out (10s).</source>
        <translation>Server nicht gefunden oder Zeitüberschreitung (10s).</translation>
    </message>
    <message>
        <source>Server not found</source>
        <translation>Server nicht gefunden</translation>
    </message>
    <message>
        <source>Already joined</source>
        <translation>Bereits beigetreten</translation>
    </message>
    <message>
        <source>Error joining server</source>
        <translation>Fehler beim Beitreten</translation>
    </message>
</context>
<context>
    <name>ch::ServerJoinLandingModel</name>
    <message>
        <source>You've been invited to join %1</source>
        <translation>Du wurdest eingeladen, %1 beizutreten</translation>
    </message>
    <message>
        <source>%1 members · %2 online</source>
        <translation>%1 Mitglieder · %2 online</translation>
    </message>
    <message>
        <source>%1 isn't accepting new members right now.</source>
        <translation>%1 nimmt derzeit keine neuen Mitglieder auf.</translation>
    </message>
    <message>
        <source>You're already in %1</source>
        <translation>Du bist bereits in %1</translation>
    </message>
    <message>
        <source>Too many invite requests — try again shortly.</source>
        <translation>Zu viele Einladungsanfragen – versuche es gleich erneut.</translation>
    </message>
    <message>
        <source>Couldn't join the server.</source>
        <translation>Beitritt zum Server fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>ch::ServerTemplateImportDialogModel</name>
    <message>
        <source>You've reached your limit. Please try again later.</source>
        <translation>Limit erreicht. Bitte versuche es später erneut.</translation>
    </message>
    <message>
        <source>That template link looks invalid or has expired.</source>
        <translation>Dieser Vorlagenlink ist ungültig oder abgelaufen.</translation>
    </message>
    <message>
        <source>That template is too large to import.</source>
        <translation>Diese Vorlage ist zu groß zum Importieren.</translation>
    </message>
    <message>
        <source>Couldn't reach Discord. Please try again.</source>
        <translation>Discord konnte nicht erreicht werden. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>Failed to import server. Please try again.</source>
        <translation>Import fehlgeschlagen. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>Imported. %1 item(s) skipped: %2</source>
        <translation>Importiert. %1 Element(e) übersprungen: %2</translation>
    </message>
    <message>
        <source>Paste a Discord template link first.</source>
        <translation>Bitte zuerst einen Discord-Vorlagenlink einfügen.</translation>
    </message>
</context>
<context>
    <name>AttachmentRenderer</name>
    <message>
        <source>Report attachment</source>
        <translation>Anhang melden</translation>
    </message>
    <message>
        <source>Scanning…</source>
        <translation>Wird geprüft…</translation>
    </message>
    <message>
        <source>Blocked by safety scan</source>
        <translation>Durch Sicherheitsscan blockiert</translation>
    </message>
    <message>
        <source>Unsupported file type</source>
        <translation>Nicht unterstützter Dateityp</translation>
    </message>
    <message>
        <source>Couldn't process this voice message</source>
        <translation>Sprachnachricht konnte nicht verarbeitet werden</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>ChatScreen</name>
    <message>
        <source>Members</source>
        <translation>Mitglieder</translation>
    </message>
</context>
<context>
    <name>MessageComposer</name>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Messages can have at most %1 characters: %2 characters of the pasted text did not fit and are still on the clipboard.</source>
        <translation>Nachrichten dürfen höchstens %1 Zeichen haben: %2 Zeichen des eingefügten Texts passten nicht hinein und sind noch in der Zwischenablage.</translation>
    </message>
    <message>
        <source>Attach file</source>
        <translation>Attach file</translation>
    </message>
    <message>
        <source>You don't have permission to send messages in this channel.</source>
        <translation>Du hast keine Berechtigung, in diesem Kanal Nachrichten zu senden.</translation>
    </message>
    <message>
        <source>Editing message  ·  ESC to cancel</source>
        <translation>Nachricht bearbeiten  ·  ESC zum Abbrechen</translation>
    </message>
    <message>
        <source>Edit message…</source>
        <translation>Nachricht bearbeiten…</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>Message %1</translation>
    </message>
    <message>
        <source>Maximum 10 attachments</source>
        <translation>Maximum 10 attachments</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
    <message>
        <source>Guaranteed rarity — ON</source>
        <translation>Garantierte Seltenheit — AN</translation>
    </message>
    <message>
        <source>Gamble: force rarity roll</source>
        <translation>Würfeln: Seltenheit garantieren</translation>
    </message>
    <message>
        <source>Record voice message</source>
        <translation>Sprachnachricht aufnehmen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Message deleted</source>
        <translation>Nachricht gelöscht</translation>
    </message>
</context>
<context>
    <name>EmojiSuggestionList</name>
    <message>
        <source>Server Emoji</source>
        <translation>Server-Emoji</translation>
    </message>
</context>
<context>
    <name>PendingAttachmentTray</name>
    <message>
        <source>Clear all</source>
        <translation>Alle entfernen</translation>
    </message>
</context>
<context>
    <name>InlineYoutube</name>
    <message>
        <source>Could not load this video</source>
        <translation>Video konnte nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>NativeVideo</name>
    <message>
        <source>Could not play this video</source>
        <translation>Video konnte nicht abgespielt werden</translation>
    </message>
</context>
<context>
    <name>InviteEmbed</name>
    <message>
        <source>%1 members · %2 online</source>
        <translation>%1 Mitglieder · %2 online</translation>
    </message>
    <message>
        <source>%1 members</source>
        <translation>%1 members</translation>
    </message>
    <message>
        <source>Open server</source>
        <translation>Server öffnen</translation>
    </message>
    <message>
        <source>Join now</source>
        <translation>Jetzt beitreten</translation>
    </message>
    <message>
        <source>%1 isn't accepting new members right now.</source>
        <translation>%1 nimmt derzeit keine neuen Mitglieder auf.</translation>
    </message>
</context>
<context>
    <name>InvitePreviewSource</name>
    <message>
        <source>Too many invite requests — try again shortly.</source>
        <translation>Zu viele Einladungsanfragen – versuche es gleich erneut.</translation>
    </message>
    <message>
        <source>Couldn't join the server.</source>
        <translation>Beitritt zum Server fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>MessageItem</name>
    <message>
        <source>Not sent</source>
        <translation>Nicht gesendet</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>React</source>
        <translation>Reagieren</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>Übersetzen</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Melden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete (Admin)</source>
        <translation>Löschen (Admin)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Forwarded from </source>
        <translation>Weitergeleitet von </translation>
    </message>
    <message>
        <source>Message deleted</source>
        <translation>Nachricht gelöscht</translation>
    </message>
    <message>
        <source>Translation failed</source>
        <translation>Übersetzung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Translated from </source>
        <translation>Übersetzt aus </translation>
    </message>
    <message>
        <source>Show original</source>
        <translation>Original anzeigen</translation>
    </message>
    <message>
        <source>Call started</source>
        <translation>Anruf gestartet</translation>
    </message>
    <message>
        <source>Missed call</source>
        <translation>Verpasster Anruf</translation>
    </message>
    <message>
        <source>Call declined</source>
        <translation>Anruf abgelehnt</translation>
    </message>
    <message>
        <source>Call · </source>
        <translation>Anruf · </translation>
    </message>
    <message>
        <source>edited </source>
        <translation>bearbeitet </translation>
    </message>
    <message>
        <source>Read: </source>
        <translation>Gelesen: </translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Gelesen</translation>
    </message>
</context>
<context>
    <name>MessageList</name>
    <message>
        <source>Start of conversation</source>
        <translation>Gesprächsbeginn</translation>
    </message>
    <message>
        <source>Send a message to get started!</source>
        <translation>Sende eine Nachricht, um loszulegen!</translation>
    </message>
    <message>
        <source>NEW</source>
        <translation>NEU</translation>
    </message>
</context>
<context>
    <name>TypingIndicator</name>
    <message>
        <source> is typing...</source>
        <translation> tippt...</translation>
    </message>
    <message>
        <source> are typing...</source>
        <translation> tippen...</translation>
    </message>
</context>
<context>
    <name>VideoCard</name>
    <message>
        <source>Close player</source>
        <translation>Player schließen</translation>
    </message>
</context>
<context>
    <name>VoiceMessagePlayer</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>Wiedergabegeschwindigkeit</translation>
    </message>
</context>
<context>
    <name>AccountPanel</name>
    <message>
        <source>My Account</source>
        <translation>My Account</translation>
    </message>
    <message>
        <source>Change Avatar</source>
        <translation>Change Avatar</translation>
    </message>
    <message>
        <source>Display Name</source>
        <translation>Display Name</translation>
    </message>
    <message>
        <source>Enter your display name</source>
        <translation>Enter your display name</translation>
    </message>
    <message>
        <source>Handle</source>
        <translation>Handle</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Save Changes</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>Current Password</source>
        <translation>Current Password</translation>
    </message>
    <message>
        <source>Enter current password</source>
        <translation>Enter current password</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>New Password</translation>
    </message>
    <message>
        <source>Enter new password</source>
        <translation>Enter new password</translation>
    </message>
    <message>
        <source>Confirm New Password</source>
        <translation>Confirm New Password</translation>
    </message>
    <message>
        <source>Re-enter new password</source>
        <translation>Re-enter new password</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Passwords do not match</translation>
    </message>
</context>
<context>
    <name>DataRightsScreen</name>
    <message>
        <source>Your data</source>
        <translation>Deine Daten</translation>
    </message>
    <message>
        <source>Request a copy of your data (a downloadable archive), or permanently delete your account. Both are reviewed before they run.</source>
        <translation>Fordere eine Kopie deiner Daten an (ein herunterladbares Archiv) oder lösche dein Konto endgültig. Beides wird vor der Ausführung geprüft.</translation>
    </message>
    <message>
        <source>Request data export</source>
        <translation>Datenexport anfordern</translation>
    </message>
    <message>
        <source>Delete my account &amp; data</source>
        <translation>Konto &amp; Daten löschen</translation>
    </message>
    <message>
        <source>You have a request in progress — you can submit another once it finishes.</source>
        <translation>Du hast eine laufende Anfrage — eine weitere kannst du stellen, sobald sie abgeschlossen ist.</translation>
    </message>
    <message>
        <source>Your requests</source>
        <translation>Deine Anfragen</translation>
    </message>
    <message>
        <source>No data requests yet</source>
        <translation>Noch keine Datenanfragen</translation>
    </message>
    <message>
        <source>Data export</source>
        <translation>Datenexport</translation>
    </message>
    <message>
        <source>Account erasure</source>
        <translation>Kontolöschung</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>LanguageRegionPanel</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Choose your preferred language</source>
        <translation>Wähle deine bevorzugte Sprache</translation>
    </message>
    <message>
        <source>Timezone</source>
        <translation>Zeitzone</translation>
    </message>
    <message>
        <source>Choose your preferred timezone</source>
        <translation>Wähle deine bevorzugte Zeitzone</translation>
    </message>
    <message>
        <source>Device default</source>
        <translation>Gerätestandard</translation>
    </message>
</context>
<context>
    <name>NotificationsPanel</name>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Message sounds</source>
        <translation>Message sounds</translation>
    </message>
    <message>
        <source>Play a sound when you receive a direct message</source>
        <translation>Play a sound when you receive a direct message</translation>
    </message>
    <message>
        <source>Background notifications</source>
        <translation>Hintergrund-Benachrichtigungen</translation>
    </message>
    <message>
        <source>Keep receiving notifications when the app is closed. Uses a little more battery.</source>
        <translation>Benachrichtigungen auch bei geschlossener App empfangen. Verbraucht etwas mehr Akku.</translation>
    </message>
    <message>
        <source>Show message preview</source>
        <translation>Nachrichten-Vorschau anzeigen</translation>
    </message>
    <message>
        <source>Show sender and message text. Off shows only "New message".</source>
        <translation>Absender und Nachrichtentext anzeigen. Aus zeigt nur „Neue Nachricht“.</translation>
    </message>
    <message>
        <source>Mentions</source>
        <translation>Erwähnungen</translation>
    </message>
    <message>
        <source>Direct messages</source>
        <translation>Direktnachrichten</translation>
    </message>
    <message>
        <source>Friend requests</source>
        <translation>Freundschaftsanfragen</translation>
    </message>
    <message>
        <source>Emoji roll reveal sound</source>
        <translation>Ton für Emoji-Roll-Enthüllung</translation>
    </message>
    <message>
        <source>Play sounds when an emoji roll result is revealed</source>
        <translation>Töne abspielen wenn ein Emoji-Roll-Ergebnis enthüllt wird</translation>
    </message>
    <message>
        <source>Emoji rarity effects</source>
        <translation>Emoji-Seltenheits-Effekte</translation>
    </message>
    <message>
        <source>When off, your messages use base emoji and no rarity animations appear for you or others.</source>
        <translation>Wenn deaktiviert, verwenden deine Nachrichten Basis-Emoji ohne Seltenheitsanimationen — auch für andere.</translation>
    </message>
    <message>
        <source>Link previews</source>
        <translation>Linkvorschauen</translation>
    </message>
    <message>
        <source>Show a preview card for links you and others post in chat and DMs.</source>
        <translation>Zeigt eine Vorschaukarte für Links, die du und andere im Chat und in DMs posten.</translation>
    </message>
    <message>
        <source>SOUND</source>
        <translation>TON</translation>
    </message>
    <message>
        <source>Call ringtone</source>
        <translation>Anruf-Klingelton</translation>
    </message>
    <message>
        <source>Sound played for incoming calls</source>
        <translation>Ton für eingehende Anrufe</translation>
    </message>
</context>
<context>
    <name>PasswordField</name>
    <message>
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Hide password</translation>
    </message>
</context>
<context>
    <name>PrivacyPanel</name>
    <message>
        <source>Everyone</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Mutual friends</source>
        <translation>Gemeinsame Freunde</translation>
    </message>
    <message>
        <source>Friends only</source>
        <translation>Nur Freunde</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Who can message me</source>
        <translation>Wer kann mir schreiben</translation>
    </message>
    <message>
        <source>Who can add me to groups</source>
        <translation>Wer kann mich zu Gruppen hinzufügen</translation>
    </message>
    <message>
        <source>Send diagnostic reports</source>
        <translation>Diagnoseberichte senden</translation>
    </message>
    <message>
        <source>Automatically send crash and error reports (no message content) to help us fix problems. Stored in the EU.</source>
        <translation>Absturz- und Fehlerberichte (ohne Nachrichteninhalte) automatisch senden, damit wir Probleme beheben können. Speicherung in der EU.</translation>
    </message>
</context>
<context>
    <name>ReauthDialog</name>
    <message>
        <source>Delete your account</source>
        <translation>Konto löschen</translation>
    </message>
    <message>
        <source>Request data export</source>
        <translation>Datenexport anfordern</translation>
    </message>
    <message>
        <source>This permanently deletes your account and anonymizes your messages. It cannot be undone.</source>
        <translation>Dies löscht dein Konto endgültig und anonymisiert deine Nachrichten. Das kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Type your handle (%1) to confirm</source>
        <translation>Gib dein Handle (%1) zur Bestätigung ein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>Konto löschen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>SessionText</name>
    <message>
        <source>Just now</source>
        <translation>Just now</translation>
    </message>
    <message>
        <source>1 minute ago</source>
        <translation>1 minute ago</translation>
    </message>
    <message>
        <source>%1 minutes ago</source>
        <translation>%1 minutes ago</translation>
    </message>
    <message>
        <source>1 hour ago</source>
        <translation>1 hour ago</translation>
    </message>
    <message>
        <source>%1 hours ago</source>
        <translation>%1 hours ago</translation>
    </message>
    <message>
        <source>1 day ago</source>
        <translation>1 day ago</translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation>%1 days ago</translation>
    </message>
</context>
<context>
    <name>SessionTile</name>
    <message>
        <source>Current</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation>Signed in</translation>
    </message>
    <message>
        <source>Last active</source>
        <translation>Last active</translation>
    </message>
    <message>
        <source>Revoke</source>
        <translation>Abmelden</translation>
    </message>
</context>
<context>
    <name>SessionsScreen</name>
    <message>
        <source>Active Sessions</source>
        <translation>Active Sessions</translation>
    </message>
    <message>
        <source>Revoke Session</source>
        <translation>Revoke Session</translation>
    </message>
    <message>
        <source>Are you sure you want to revoke the session on "%1"? This action cannot be undone.</source>
        <translation>Are you sure you want to revoke the session on "%1"? This action cannot be undone.</translation>
    </message>
    <message>
        <source>Revoke</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Revoke All Other Sessions</source>
        <translation>Revoke All Other Sessions</translation>
    </message>
    <message>
        <source>This will sign out all devices except this one. You will need to re-authenticate on those devices.</source>
        <translation>This will sign out all devices except this one. You will need to re-authenticate on those devices.</translation>
    </message>
    <message>
        <source>Revoke All</source>
        <translation>Alle abmelden</translation>
    </message>
    <message>
        <source>Failed to load sessions</source>
        <translation>Failed to load sessions</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>No active sessions</source>
        <translation>No active sessions</translation>
    </message>
    <message>
        <source>All your sessions appear here</source>
        <translation>All your sessions appear here</translation>
    </message>
    <message>
        <source>%1 other session will be signed out</source>
        <translation>%1 other session will be signed out</translation>
    </message>
    <message>
        <source>%1 other sessions will be signed out</source>
        <translation>%1 other sessions will be signed out</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>User Settings</source>
        <translation>Benutzereinstellungen</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Voice &amp; Audio</source>
        <translation>Sprache &amp; Audio</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Language &amp; Region</source>
        <translation>Sprache &amp; Region</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Your data</source>
        <translation>Deine Daten</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Soundboard</source>
        <translation>Soundboard</translation>
    </message>
    <message>
        <source>Speaker overlay</source>
        <translation>Sprecher-Overlay</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>Manage active sessions on your devices</source>
        <translation>Manage active sessions on your devices</translation>
    </message>
    <message>
        <source>About CorvidHall</source>
        <translation>About CorvidHall</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
    <message>
        <source>© CorvidHall. All rights reserved.</source>
        <translation>© CorvidHall. All rights reserved.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ch::AccountSettingsModel</name>
    <message>
        <source>Could not save your profile — please try again</source>
        <translation>Could not save your profile — please try again</translation>
    </message>
    <message>
        <source>Profile updated</source>
        <translation>Profile updated</translation>
    </message>
    <message>
        <source>Avatar upload failed — please try again</source>
        <translation>Avatar upload failed — please try again</translation>
    </message>
    <message>
        <source>New passwords do not match</source>
        <translation>New passwords do not match</translation>
    </message>
    <message>
        <source>New password cannot be empty</source>
        <translation>New password cannot be empty</translation>
    </message>
    <message>
        <source>Could not change your password — please try again</source>
        <translation>Could not change your password — please try again</translation>
    </message>
    <message>
        <source>Password changed successfully</source>
        <translation>Password changed successfully</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>Weak</translation>
    </message>
    <message>
        <source>Fair</source>
        <translation>Fair</translation>
    </message>
    <message>
        <source>Strong</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>Checking for updates …</source>
        <translation>Suche nach Updates …</translation>
    </message>
    <message>
        <source>You are up to date.</source>
        <translation>Du bist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>Could not check for updates. Try again later.</source>
        <translation>Die Suche nach Updates ist fehlgeschlagen. Versuche es später erneut.</translation>
    </message>
</context>
<context>
    <name>ch::DataRightsModel</name>
    <message>
        <source>Could not load your requests</source>
        <translation>Could not load your requests</translation>
    </message>
    <message>
        <source>Could not submit the request</source>
        <translation>Could not submit the request</translation>
    </message>
    <message>
        <source>Request submitted — pending review</source>
        <translation>Anfrage eingereicht — wird geprüft</translation>
    </message>
    <message>
        <source>Could not start the download</source>
        <translation>Could not start the download</translation>
    </message>
</context>
<context>
    <name>ch::PrivacySettingsModel</name>
    <message>
        <source>Could not save privacy settings — please try again</source>
        <translation>Could not save privacy settings — please try again</translation>
    </message>
</context>
<context>
    <name>ch::SessionsModel</name>
    <message>
        <source>Failed to load sessions</source>
        <translation>Sitzungen konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Session revoked</source>
        <translation>Sitzung beendet</translation>
    </message>
    <message>
        <source>All other sessions revoked</source>
        <translation>Alle anderen Sitzungen beendet</translation>
    </message>
    <message>
        <source>Could not revoke the session — please try again</source>
        <translation>Could not revoke the session — please try again</translation>
    </message>
    <message>
        <source>Could not revoke the other sessions — please try again</source>
        <translation>Could not revoke the other sessions — please try again</translation>
    </message>
</context>
<context>
    <name>SessionsRevokeAllBar</name>
    <message>
        <source>Revoke All</source>
        <translation>Revoke All</translation>
    </message>
</context>
<context>
    <name>SettingsVoicePanel</name>
    <message>
        <source>Voice &amp; Audio</source>
        <translation>Voice &amp; Audio</translation>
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
    <message>
        <source>No other conversations</source>
        <translation>No other conversations</translation>
    </message>
    <message>
        <source>Message forwarded</source>
        <translation>Message forwarded</translation>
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
        <source>Enter full handle (e.g. %1)</source>
        <translation>Vollständigen Handle eingeben (z.B. %1)</translation>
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
    <name>TextInputDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ShareSheet</name>
    <message>
        <source>Share to CorvidHall</source>
        <translation>An CorvidHall teilen</translation>
    </message>
    <message>
        <source>Couldn't send — try again</source>
        <translation>Senden fehlgeschlagen — bitte erneut versuchen</translation>
    </message>
    <message>
        <source> couldn't be uploaded</source>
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
    <name>MentionsScreen</name>
    <message>
        <source>Mentions</source>
        <translation>Erwähnungen</translation>
    </message>
    <message>
        <source>Could not load mentions</source>
        <translation>Erwähnungen konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No mentions yet</source>
        <translation>Noch keine Erwähnungen</translation>
    </message>
    <message>
        <source>When someone @-mentions you, it shows up here.</source>
        <translation>Wenn dich jemand @-erwähnt, erscheint es hier.</translation>
    </message>
</context>
<context>
    <name>MentionRow</name>
    <message>
        <source>Dismiss</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>ch::BoardValues</name>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>In Progress</source>
        <translation>In Bearbeitung</translation>
    </message>
    <message>
        <source>Resolved</source>
        <translation>Gelöst</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
    <message>
        <source>Won't Fix</source>
        <translation>Wird nicht behoben</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Kritisch</translation>
    </message>
</context>
<context>
    <name>ch::ForumPostNotifier</name>
    <message>
        <source>Could not load this post — please try again</source>
        <translation>Dieser Beitrag konnte nicht geladen werden — bitte versuche es erneut</translation>
    </message>
</context>
<context>
    <name>ch::MentionsScreenModel</name>
    <message>
        <source>Post in #%1</source>
        <translation>Beitrag in #%1</translation>
    </message>
    <message>
        <source>Comment in #%1</source>
        <translation>Kommentar in #%1</translation>
    </message>
    <message>
        <source>Group DM</source>
        <translation>Gruppen-DM</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
</context>
<context>
    <name>VoiceMessageBar</name>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Re-record</source>
        <translation>Neu aufnehmen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>ch::VoiceMessageBarModel</name>
    <message>
        <source>Microphone access needed</source>
        <translation>Mikrofonzugriff erforderlich</translation>
    </message>
</context>
<context>
    <name>FriendsModel</name>
    <message>
        <source>Something unexpected happened — please try again</source>
        <translation>Etwas Unerwartetes ist passiert — bitte versuche es erneut</translation>
    </message>
</context>
<context>
    <name>LeaveServerDialog</name>
    <message>
        <source>Leave server?</source>
        <translation>Server verlassen?</translation>
    </message>
    <message>
        <source>Leave %1? You can rejoin the server later.</source>
        <translation>%1 verlassen? Du kannst dem Server später wieder beitreten.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Verlassen</translation>
    </message>
</context>
<context>
    <name>ForwardDialog</name>
    <message>
        <source>Forward to…</source>
        <translation>Weiterleiten an…</translation>
    </message>
</context>
<context>
    <name>ch::ServerSettingsNotifier</name>
    <message>
        <source>Could not kick this member — please try again</source>
        <translation>Could not kick this member — please try again</translation>
    </message>
    <message>
        <source>Could not ban this member — please try again</source>
        <translation>Could not ban this member — please try again</translation>
    </message>
    <message>
        <source>roles: </source>
        <translation>roles: </translation>
    </message>
    <message>
        <source>members: </source>
        <translation>members: </translation>
    </message>
    <message>
        <source>Could not unban this member — please try again</source>
        <translation>Could not unban this member — please try again</translation>
    </message>
    <message>
        <source>Could not create the role — please try again</source>
        <translation>Could not create the role — please try again</translation>
    </message>
    <message>
        <source>Could not save the role — please try again</source>
        <translation>Could not save the role — please try again</translation>
    </message>
    <message>
        <source>Could not delete the role — please try again</source>
        <translation>Could not delete the role — please try again</translation>
    </message>
    <message>
        <source>Could not reorder the roles — please try again</source>
        <translation>Could not reorder the roles — please try again</translation>
    </message>
</context>
<context>
    <name>PermissionBits</name>
    <message>
        <source>Server Permissions</source>
        <translation>Server-Berechtigungen</translation>
    </message>
    <message>
        <source>Text Channel</source>
        <translation>Textkanal</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>Manage Server</source>
        <translation>Server verwalten</translation>
    </message>
    <message>
        <source>Manage Roles</source>
        <translation>Rollen verwalten</translation>
    </message>
    <message>
        <source>Manage Channels</source>
        <translation>Kanäle verwalten</translation>
    </message>
    <message>
        <source>Kick Members</source>
        <translation>Mitglieder kicken</translation>
    </message>
    <message>
        <source>Ban Members</source>
        <translation>Mitglieder bannen</translation>
    </message>
    <message>
        <source>View Audit Log</source>
        <translation>Audit-Log ansehen</translation>
    </message>
    <message>
        <source>Create Invite</source>
        <translation>Einladung erstellen</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>View Channel</source>
        <translation>Kanal ansehen</translation>
    </message>
    <message>
        <source>Send Messages</source>
        <translation>Nachrichten senden</translation>
    </message>
    <message>
        <source>Send Attachments</source>
        <translation>Anhänge senden</translation>
    </message>
    <message>
        <source>Add Reactions</source>
        <translation>Reaktionen hinzufügen</translation>
    </message>
    <message>
        <source>Mention Everyone</source>
        <translation>Alle erwähnen</translation>
    </message>
    <message>
        <source>Manage Messages</source>
        <translation>Nachrichten verwalten</translation>
    </message>
    <message>
        <source>Read Message History</source>
        <translation>Nachrichtenverlauf lesen</translation>
    </message>
    <message>
        <source>Mention Roles</source>
        <translation>Rollen erwähnen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Speak</source>
        <translation>Sprechen</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Screen Share</source>
        <translation>Bildschirm teilen</translation>
    </message>
    <message>
        <source>Use Soundboard</source>
        <translation>Soundboard nutzen</translation>
    </message>
    <message>
        <source>Priority Speaker</source>
        <translation>Prioritätssprecher</translation>
    </message>
    <message>
        <source>Mute Members</source>
        <translation>Mitglieder stumm schalten</translation>
    </message>
    <message>
        <source>Deafen Members</source>
        <translation>Mitglieder taubschalten</translation>
    </message>
    <message>
        <source>Move Members</source>
        <translation>Mitglieder verschieben</translation>
    </message>
    <message>
        <source>Use Voice Activity</source>
        <translation>Sprachaktivierung nutzen</translation>
    </message>
    <message>
        <source>Manage Soundboard</source>
        <translation>Soundboard verwalten</translation>
    </message>
</context>
<context>
    <name>VoiceAudioPanel</name>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <source>Auto (browser default)</source>
        <translation>Automatisch (Browser-Standard)</translation>
    </message>
    <message>
        <source>H.264 (hardware if available)</source>
        <translation>H.264 (hardware if available)</translation>
    </message>
    <message>
        <source>VP8 (software, CPU)</source>
        <translation>VP8 (software, CPU)</translation>
    </message>
    <message>
        <source>VP9 (software, CPU)</source>
        <translation>VP9 (software, CPU)</translation>
    </message>
    <message>
        <source>AV1 (software/hardware)</source>
        <translation>AV1 (software/hardware)</translation>
    </message>
    <message>
        <source>Input device</source>
        <translation>Eingabegerät</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Ausgabegerät</translation>
    </message>
    <message>
        <source>Input mode</source>
        <translation>Eingabemodus</translation>
    </message>
    <message>
        <source>Voice activity</source>
        <translation>Sprachaktivierung</translation>
    </message>
    <message>
        <source>Push to talk</source>
        <translation>Push-to-Talk</translation>
    </message>
    <message>
        <source>Input sensitivity</source>
        <translation>Eingabeempfindlichkeit</translation>
    </message>
    <message>
        <source>Push-to-talk key</source>
        <translation>Push-to-Talk-Taste</translation>
    </message>
    <message>
        <source>Stop test</source>
        <translation>Test beenden</translation>
    </message>
    <message>
        <source>Test mic</source>
        <translation>Mikrofon testen</translation>
    </message>
    <message>
        <source>Use headphones to avoid echo</source>
        <translation>Kopfhörer verwenden, um Echo zu vermeiden</translation>
    </message>
    <message>
        <source>Couldn&apos;t start mic test</source>
        <translation>Mikrofontest konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Noise suppression</source>
        <translation>Rauschunterdrückung</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>AI noise cancellation (DeepFilterNet)</source>
        <translation>KI-Rauschunterdrückung (DeepFilterNet)</translation>
    </message>
    <message>
        <source>Echo cancellation</source>
        <translation>Echo-Unterdrückung</translation>
    </message>
    <message>
        <source>Automatic gain control</source>
        <translation>Automatische Pegelregelung</translation>
    </message>
    <message>
        <source>Join / leave sounds</source>
        <translation>Beitritts-/Verlassen-Töne</translation>
    </message>
    <message>
        <source>My mute / deafen sounds</source>
        <translation>Eigene Stumm-/Taub-Töne</translation>
    </message>
    <message>
        <source>Limit my bitrate (low-bandwidth)</source>
        <translation>Meine Bitrate begrenzen (geringe Bandbreite)</translation>
    </message>
    <message>
        <source>Channel default</source>
        <translation>Kanalstandard</translation>
    </message>
    <message>
        <source>%1 kbps</source>
        <translation>%1 kbps</translation>
    </message>
    <message>
        <source>Screen share codec / encoder</source>
        <translation>Bildschirmfreigabe: Codec / Encoder</translation>
    </message>
    <message>
        <source>Mute microphone</source>
        <translation>Mikrofon stummschalten</translation>
    </message>
    <message>
        <source>Deafen</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>Hotkeys work while CorvidHall is focused; OS-wide is desktop-only.</source>
        <translation>Hotkeys funktionieren, solange CorvidHall im Vordergrund ist; systemweit nur in der Desktop-App.</translation>
    </message>
</context>
<context>
    <name>ForumChannelScreen</name>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>No posts yet. Be the first!</source>
        <translation>Noch keine Beiträge. Sei der Erste!</translation>
    </message>
    <message>
        <source>No threads yet</source>
        <translation>Noch keine Threads</translation>
    </message>
    <message>
        <source>Back to threads</source>
        <translation>Zurück zu den Threads</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Clear Filters</source>
        <translation>Filter löschen</translation>
    </message>
</context>
<context>
    <name>PostCard</name>
    <message>
        <source>Pinned</source>
        <translation>Angepinnt</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Gesperrt</translation>
    </message>
    <message>
        <source>·</source>
        <translation>·</translation>
    </message>
</context>
<context>
    <name>ch::ForumChannelModel</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
</context>
<context>
    <name>ch::ThreadActions</name>
    <message>
        <source>Edit thread</source>
        <translation>Thread bearbeiten</translation>
    </message>
    <message>
        <source>Unlock thread</source>
        <translation>Thread entsperren</translation>
    </message>
    <message>
        <source>Lock thread</source>
        <translation>Thread sperren</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anpinnen</translation>
    </message>
    <message>
        <source>Assign task</source>
        <translation>Aufgabe zuweisen</translation>
    </message>
    <message>
        <source>Reopen</source>
        <translation>Wieder öffnen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Mark resolved</source>
        <translation>Als gelöst markieren</translation>
    </message>
    <message>
        <source>Reject (Won't Fix)</source>
        <translation>Ablehnen (Wird nicht behoben)</translation>
    </message>
    <message>
        <source>Set Priority</source>
        <translation>Priorität setzen</translation>
    </message>
    <message>
        <source>Change Labels</source>
        <translation>Labels ändern</translation>
    </message>
    <message>
        <source>Report post</source>
        <translation>Beitrag melden</translation>
    </message>
    <message>
        <source>Delete thread</source>
        <translation>Thread löschen</translation>
    </message>
</context>
<context>
    <name>DeleteThreadDialog</name>
    <message>
        <source>Delete thread?</source>
        <translation>Thread löschen?</translation>
    </message>
    <message>
        <source>The thread and its comments will be removed.</source>
        <translation>Der Thread und seine Kommentare werden entfernt.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete thread</source>
        <translation>Thread löschen</translation>
    </message>
</context>
<context>
    <name>ForumThreadView</name>
    <message>
        <source>·</source>
        <translation>·</translation>
    </message>
    <message>
        <source>Assigned to:</source>
        <translation>Zugewiesen an:</translation>
    </message>
    <message>
        <source>NEW</source>
        <translation>NEU</translation>
    </message>
    <message>
        <source>Add a comment…</source>
        <translation>Kommentar hinzufügen…</translation>
    </message>
</context>
<context>
    <name>VoteButtons</name>
    <message>
        <source>Upvote</source>
        <translation>Upvoten</translation>
    </message>
    <message>
        <source>Downvote</source>
        <translation>Downvoten</translation>
    </message>
</context>
<context>
    <name>ch::ForumThreadModel</name>
    <message>
        <source>Unknown role</source>
        <translation>Unbekannte Rolle</translation>
    </message>
    <message>
        <source>[deleted]</source>
        <translation>[gelöscht]</translation>
    </message>
    <message>
        <source>You don't have permission to comment on this post.</source>
        <translation>Du hast keine Berechtigung, diesen Beitrag zu kommentieren.</translation>
    </message>
    <message>
        <source>Could not post comment. Please try again.</source>
        <translation>Kommentar konnte nicht gepostet werden. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>Could not delete</source>
        <translation>Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Something went wrong. Please try again.</source>
        <translation>Etwas ist schiefgelaufen. Bitte versuche es erneut.</translation>
    </message>
</context>
<context>
    <name>ServerSettings</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Roles</source>
        <translation>Rollen</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Mitglieder</translation>
    </message>
    <message>
        <source>Whisper</source>
        <translation>Flüstern</translation>
    </message>
    <message>
        <source>Mentions</source>
        <translation>Erwähnungen</translation>
    </message>
    <message>
        <source>Kick</source>
        <translation>Kicken</translation>
    </message>
    <message>
        <source>Kick %1 from the server?</source>
        <translation>%1 vom Server kicken?</translation>
    </message>
</context>
<context>
    <name>OverviewTab</name>
    <message>
        <source>Server Name</source>
        <translation>Servername</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Join Mode</source>
        <translation>Beitrittsmodus</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Invite Only</source>
        <translation>Nur per Einladung</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
    <message>
        <source>Anyone can join without an invite.</source>
        <translation>Anyone can join without an invite.</translation>
    </message>
    <message>
        <source>Users need an invite link to join.</source>
        <translation>Users need an invite link to join.</translation>
    </message>
    <message>
        <source>No new members can join.</source>
        <translation>No new members can join.</translation>
    </message>
    <message>
        <source>DEFAULT JOIN ROLE</source>
        <translation>DEFAULT JOIN ROLE</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Danger Zone</source>
        <translation>Gefahrenzone</translation>
    </message>
    <message>
        <source>Delete Server</source>
        <translation>Server löschen</translation>
    </message>
    <message>
        <source>Type the server name to confirm deletion</source>
        <translation>Gib den Servernamen ein, um den Löschvorgang zu bestätigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Could not save the server settings — please try again</source>
        <translation>Could not save the server settings — please try again</translation>
    </message>
    <message>
        <source>Could not delete the server — please try again</source>
        <translation>Could not delete the server — please try again</translation>
    </message>
    <message>
        <source>The name can have at most 100 characters</source>
        <translation>Der Name darf höchstens 100 Zeichen lang sein</translation>
    </message>
</context>
<context>
    <name>RolesTab</name>
    <message>
        <source>Roles</source>
        <translation>Rollen</translation>
    </message>
    <message>
        <source>New Role</source>
        <translation>Neue Rolle</translation>
    </message>
    <message>
        <source>Edit Role</source>
        <translation>Rolle bearbeiten</translation>
    </message>
    <message>
        <source>Role name</source>
        <translation>Role name</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Error loading roles: </source>
        <translation>Error loading roles: </translation>
    </message>
</context>
<context>
    <name>RoleEditorPanel</name>
    <message>
        <source>ROLE NAME</source>
        <translation>ROLE NAME</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Allow anyone to mention this role</source>
        <translation>Alle dürfen diese Rolle erwähnen</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Delete Role</source>
        <translation>Rolle löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>RoleAssignmentDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>MembersTab</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Manage Roles</source>
        <translation>Rollen verwalten</translation>
    </message>
    <message>
        <source>Kick</source>
        <translation>Kicken</translation>
    </message>
</context>
<context>
    <name>ModerationTab</name>
    <message>
        <source>No bans</source>
        <translation>Keine Sperren</translation>
    </message>
    <message>
        <source>Unban</source>
        <translation>Entsperren</translation>
    </message>
</context>
<context>
    <name>ch::ModerationTabModel</name>
    <message>
        <source>Reason: %1</source>
        <translation>Grund: %1</translation>
    </message>
    <message>
        <source>Banned %1</source>
        <translation>Gesperrt am %1</translation>
    </message>
</context>
<context>
    <name>WhisperTab</name>
    <message>
        <source>Whisper Features</source>
        <translation>Flüster-Funktionen</translation>
    </message>
    <message>
        <source>Allow whisper to users</source>
        <translation>Flüstern zu Personen erlauben</translation>
    </message>
    <message>
        <source>Allow whisper to channels</source>
        <translation>Flüstern in Kanal erlauben</translation>
    </message>
</context>
<context>
    <name>ServerSettingsView</name>
    <message>
        <source>You have no settings to manage on this server</source>
        <translation>Auf diesem Server hast du keine Einstellungen zu verwalten</translation>
    </message>
</context>
<context>
    <name>ChannelsTab</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Forum</source>
        <translation>Forum</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Trennlinie</translation>
    </message>
    <message>
        <source>New Separator</source>
        <translation>Neuer Trenner</translation>
    </message>
    <message>
        <source>Label text (optional)</source>
        <translation>Beschriftung (optional)</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>New Channel</source>
        <translation>Neuer Channel</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Edit Category Name</source>
        <translation>Kategoriename bearbeiten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Delete Category</source>
        <translation>Kategorie löschen</translation>
    </message>
    <message>
        <source>Delete category &quot;%1&quot;? Channels inside will become uncategorized.</source>
        <translation>Kategorie &quot;%1&quot; löschen? Kanäle darin werden ohne Kategorie.</translation>
    </message>
    <message>
        <source>Delete Channel</source>
        <translation>Kanal löschen</translation>
    </message>
    <message>
        <source>Delete #%1? This cannot be undone.</source>
        <translation>#%1 löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Channel Permissions</source>
        <translation>Kanal-Berechtigungen</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>New Category</source>
        <translation>Neue Kategorie</translation>
    </message>
    <message>
        <source>Could not save the channel order — please try again</source>
        <translation>Die Kanalreihenfolge konnte nicht gespeichert werden — bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Could not create the category — please try again</source>
        <translation>Could not create the category — please try again</translation>
    </message>
    <message>
        <source>Couldn't create channel: </source>
        <translation>Channel konnte nicht erstellt werden: </translation>
    </message>
</context>
<context>
    <name>EmojiNameDialog</name>
    <message>
        <source>Name your emoji</source>
        <translation>Emoji benennen</translation>
    </message>
    <message>
        <source>e.g. coolcat</source>
        <translation>z. B. coolcat</translation>
    </message>
    <message>
        <source>Remove background</source>
        <translation>Hintergrund entfernen</translation>
    </message>
    <message>
        <source>Creates a transparent cutout. Not available for animated emoji.</source>
        <translation>Erstellt einen transparenten Ausschnitt. Nicht verfügbar für animierte Emoji.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
</context>
<context>
    <name>EmojiPreviewDialog</name>
    <message>
        <source>Background removed — keep it?</source>
        <translation>Hintergrund entfernt — behalten?</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Use cutout</source>
        <translation>Ausschnitt verwenden</translation>
    </message>
</context>
<context>
    <name>EmojisTab</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Custom Emoji</source>
        <translation>Eigene Emoji</translation>
    </message>
    <message>
        <source>Upload emoji to use in this server.</source>
        <translation>Lade Emoji hoch, die auf diesem Server verwendet werden können.</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>No emoji yet</source>
        <translation>Noch keine Emoji</translation>
    </message>
    <message>
        <source>Upload your first custom emoji above.</source>
        <translation>Lade oben dein erstes eigenes Emoji hoch.</translation>
    </message>
    <message>
        <source>Admins can upload custom emoji for this server.</source>
        <translation>Admins können eigene Emoji für diesen Server hochladen.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete emoji</source>
        <translation>Emoji löschen</translation>
    </message>
    <message>
        <source>Delete :%1:? This cannot be undone.</source>
        <translation>:%1: löschen? Das kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Could not load the emojis — please try again</source>
        <translation>Could not load the emojis — please try again</translation>
    </message>
    <message>
        <source>Emoji is being processed…</source>
        <translation>Emoji wird verarbeitet…</translation>
    </message>
    <message>
        <source>Emoji upload failed — please try again</source>
        <translation>Emoji upload failed — please try again</translation>
    </message>
    <message>
        <source>Processing background removal…</source>
        <translation>Hintergrundentfernung wird verarbeitet…</translation>
    </message>
    <message>
        <source>Background removal unavailable — emoji uploaded as-is.</source>
        <translation>Hintergrundentfernung nicht verfügbar – Emoji wurde ohne Ausschnitt hochgeladen.</translation>
    </message>
    <message>
        <source>Could not save the emoji — please try again</source>
        <translation>Could not save the emoji — please try again</translation>
    </message>
    <message>
        <source>Could not delete the emoji — please try again</source>
        <translation>Could not delete the emoji — please try again</translation>
    </message>
</context>
<context>
    <name>MentionsTab</name>
    <message>
        <source>Failed to load mention permissions.</source>
        <translation>Erwähnungsberechtigungen konnten nicht geladen werden.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Mention Permissions</source>
        <translation>Erwähnungsberechtigungen</translation>
    </message>
    <message>
        <source>Control who can use @everyone, @online, and role mentions in this server.</source>
        <translation>Lege fest, wer @everyone, @online und Rollenerwähnungen in diesem Server verwenden darf.</translation>
    </message>
    <message>
        <source>Everyone</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Specific roles</source>
        <translation>Bestimmte Rollen</translation>
    </message>
    <message>
        <source>Admins only</source>
        <translation>Nur Admins</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Failed to save mention permissions.</source>
        <translation>Erwähnungsberechtigungen konnten nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>OverrideEditor</name>
    <message>
        <source>Permissions saved</source>
        <translation>Berechtigungen gespeichert</translation>
    </message>
    <message>
        <source>Permissions changed elsewhere — reopen and try again.</source>
        <translation>Berechtigungen wurden anderswo geändert — bitte erneut öffnen.</translation>
    </message>
    <message>
        <source>Couldn't save permissions.</source>
        <translation>Berechtigungen konnten nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>OverrideEditorDialog</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>OverrideEditorPanel</name>
    <message>
        <source>Failed to load permissions.</source>
        <translation>Berechtigungen konnten nicht geladen werden.</translation>
    </message>
    <message>
        <source>Edit Role</source>
        <translation>Rolle bearbeiten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>TextPromptDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TightenDialog</name>
    <message>
        <source>Tighten permissions?</source>
        <translation>Berechtigungen einschränken?</translation>
    </message>
    <message>
        <source>This will restrict who can use this mention. Members who previously could mention it may lose that ability immediately.</source>
        <translation>Damit wird eingeschränkt, wer diese Erwähnung verwenden kann. Mitglieder, die sie bisher nutzen konnten, verlieren diese Möglichkeit sofort.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
</context>
<context>
    <name>VoiceBar</name>
    <message>
        <source>Connecting…</source>
        <translation>Verbinde…</translation>
    </message>
    <message>
        <source>Voice connection: good</source>
        <translation>Sprachverbindung: gut</translation>
    </message>
    <message>
        <source>Voice connection: fair</source>
        <translation>Sprachverbindung: mäßig</translation>
    </message>
    <message>
        <source>Voice connection: poor</source>
        <translation>Sprachverbindung: schlecht</translation>
    </message>
    <message>
        <source>Voice connection</source>
        <translation>Sprachverbindung</translation>
    </message>
    <message>
        <source>Voice disconnected</source>
        <translation>Sprachverbindung getrennt</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Test mic</source>
        <translation>Mikrofon testen</translation>
    </message>
    <message>
        <source>Whispering</source>
        <translation>Flüstern</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Stummschaltung aufheben</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stummschalten</translation>
    </message>
    <message>
        <source>Undeafen</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Deafen</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>Stop sharing</source>
        <translation>Teilen beenden</translation>
    </message>
    <message>
        <source>Share Screen</source>
        <translation>Bildschirm teilen</translation>
    </message>
    <message>
        <source>Turn off camera</source>
        <translation>Kamera ausschalten</translation>
    </message>
    <message>
        <source>Turn on camera</source>
        <translation>Kamera einschalten</translation>
    </message>
    <message>
        <source>Soundboard</source>
        <translation>Soundboard</translation>
    </message>
</context>
<context>
    <name>VoiceBarHangup</name>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
</context>
<context>
    <name>VoiceCallModel</name>
    <message>
        <source>← Whisper [%1] from %2</source>
        <translation>← Flüstern [%1] von %2</translation>
    </message>
    <message>
        <source>← Whisper from %1</source>
        <translation>← Flüstern von %1</translation>
    </message>
</context>
<context>
    <name>VoiceStageView</name>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>No one's here yet</source>
        <translation>Noch niemand hier</translation>
    </message>
    <message>
        <source>Join Voice</source>
        <translation>Sprachkanal beitreten</translation>
    </message>
</context>
<context>
    <name>StreamPreviewTile</name>
    <message>
        <source>Watch stream</source>
        <translation>Stream ansehen</translation>
    </message>
</context>
<context>
    <name>ScreenShareTile</name>
    <message>
        <source>You are sharing</source>
        <translation>Du teilst gerade</translation>
    </message>
    <message>
        <source>Waiting for stream…</source>
        <translation>Warte auf den Stream…</translation>
    </message>
    <message>
        <source>%1 is sharing</source>
        <translation>%1 teilt</translation>
    </message>
    <message>
        <source>Unmute stream audio</source>
        <translation>Stream-Ton einschalten</translation>
    </message>
    <message>
        <source>Mute stream audio</source>
        <translation>Stream-Ton stumm schalten</translation>
    </message>
    <message>
        <source>Show all streams</source>
        <translation>Alle Streams zeigen</translation>
    </message>
    <message>
        <source>Isolate this stream</source>
        <translation>Diesen Stream isolieren</translation>
    </message>
    <message>
        <source>Stream stats</source>
        <translation>Stream-Statistiken</translation>
    </message>
</context>
<context>
    <name>VoiceRoster</name>
    <message>
        <source>Adjust volume</source>
        <translation>Lautstärke anpassen</translation>
    </message>
    <message>
        <source>Server-unmute</source>
        <translation>Server-Stummschaltung aufheben</translation>
    </message>
    <message>
        <source>Server-mute</source>
        <translation>Server-stummschalten</translation>
    </message>
    <message>
        <source>Server-undeafen</source>
        <translation>Server-Deafen aufheben</translation>
    </message>
    <message>
        <source>Server-deafen</source>
        <translation>Server-deafen</translation>
    </message>
    <message>
        <source>Disconnect from voice</source>
        <translation>Aus Sprachkanal entfernen</translation>
    </message>
    <message>
        <source>Voice settings</source>
        <translation>Spracheinstellungen</translation>
    </message>
</context>
<context>
    <name>VoiceVolumeSheet</name>
    <message>
        <source>Adjust volume</source>
        <translation>Lautstärke anpassen</translation>
    </message>
    <message>
        <source>Reset to 100%</source>
        <translation>Auf 100 % zurücksetzen</translation>
    </message>
</context>
<context>
    <name>VoiceQuickSettingsSheet</name>
    <message>
        <source>Voice settings</source>
        <translation>Spracheinstellungen</translation>
    </message>
    <message>
        <source>Input sensitivity</source>
        <translation>Eingabeempfindlichkeit</translation>
    </message>
    <message>
        <source>Push to talk</source>
        <translation>Push-to-Talk</translation>
    </message>
    <message>
        <source>Noise suppression</source>
        <translation>Rauschunterdrückung</translation>
    </message>
</context>
<context>
    <name>DisconnectVoiceDialog</name>
    <message>
        <source>Disconnect from voice</source>
        <translation>Aus Sprachkanal entfernen</translation>
    </message>
    <message>
        <source>Disconnect %1 from voice?</source>
        <translation>%1 aus dem Sprachkanal entfernen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CameraSwitchButton</name>
    <message>
        <source>Switch camera</source>
        <translation>Kamera wechseln</translation>
    </message>
</context>
<context>
    <name>ScreenshareStatsPanel</name>
    <message>
        <source>Stream stats</source>
        <translation>Stream-Statistiken</translation>
    </message>
    <message>
        <source>Waiting for stats…</source>
        <translation>Warte auf Statistiken…</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Codec</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>Encoder</source>
        <translation>Encoder</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>BWE estimate</source>
        <translation>BWE-Schätzung</translation>
    </message>
    <message>
        <source>Encoding min/max</source>
        <translation>Encoding min/max</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>Bildrate</translation>
    </message>
    <message>
        <source>Round-trip time</source>
        <translation>Roundtrip-Zeit</translation>
    </message>
    <message>
        <source>Jitter</source>
        <translation>Jitter</translation>
    </message>
    <message>
        <source>NACK / PLI / FIR</source>
        <translation>NACK / PLI / FIR</translation>
    </message>
    <message>
        <source>Limited by</source>
        <translation>Begrenzt durch</translation>
    </message>
</context>
<context>
    <name>AdminScreen</name>
    <message>
        <source>Dashboard</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Guilds</source>
        <translation>Gilden</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Fleet</source>
        <translation>Flotte</translation>
    </message>
    <message>
        <source>Audit Log</source>
        <translation>Audit-Protokoll</translation>
    </message>
    <message>
        <source>Rate Limits</source>
        <translation>Ratenbegrenzungen</translation>
    </message>
    <message>
        <source>Clusters</source>
        <translation>Cluster</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Meldungen</translation>
    </message>
    <message>
        <source>Client Errors</source>
        <translation>Client-Fehler</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Akku</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Protokolle</translation>
    </message>
    <message>
        <source>Retention</source>
        <translation>Aufbewahrung</translation>
    </message>
    <message>
        <source>Data requests</source>
        <translation>Datenanfragen</translation>
    </message>
    <message>
        <source>User inspection</source>
        <translation>User-Inspektion</translation>
    </message>
</context>
<context>
    <name>AuditEntryCard</name>
    <message>
        <source> on </source>
        <translation> auf </translation>
    </message>
    <message>
        <source>Hide details</source>
        <translation>Details ausblenden</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Details anzeigen</translation>
    </message>
</context>
<context>
    <name>AuditTab</name>
    <message>
        <source>Failed to load audit logs</source>
        <translation>Audit-Protokolle konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No audit log entries yet</source>
        <translation>Noch keine Audit-Protokolleinträge</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Load More</source>
        <translation>Mehr laden</translation>
    </message>
</context>
<context>
    <name>BatteryTab</name>
    <message>
        <source>Battery Telemetry</source>
        <translation>Akkutelemetrie</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>No battery reports yet.</source>
        <translation>Noch keine Akkuberichte vorhanden.</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Plattform</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Build</translation>
    </message>
    <message>
        <source>Drain/hr</source>
        <translation>Verbrauch/Std.</translation>
    </message>
    <message>
        <source>Reconnects</source>
        <translation>Verbindungsabbrüche</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Messwerte</translation>
    </message>
</context>
<context>
    <name>ClientErrorsTab</name>
    <message>
        <source>Sort</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source>Last seen</source>
        <translation>Zuletzt gesehen</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Unresolved</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Resolved</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Build</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Plattform</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>No client errors reported.</source>
        <translation>Keine Client-Fehler gemeldet.</translation>
    </message>
    <message>
        <source>(no message)</source>
        <translation>(keine Meldung)</translation>
    </message>
    <message>
        <source>%1 events</source>
        <translation>%1 Ereignisse</translation>
    </message>
    <message>
        <source>%1 users</source>
        <translation>%1 Nutzer</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Client Errors</source>
        <translation>Client-Fehler</translation>
    </message>
    <message>
        <source>Mark resolved</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>Unresolve</source>
        <translation>Nicht mehr erledigt</translation>
    </message>
    <message>
        <source>First seen</source>
        <translation>Zuerst gesehen</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Sample stack</source>
        <translation>Beispiel-Stacktrace</translation>
    </message>
    <message>
        <source>No stack trace captured.</source>
        <translation>Kein Stacktrace erfasst.</translation>
    </message>
    <message>
        <source>Recent events</source>
        <translation>Letzte Ereignisse</translation>
    </message>
    <message>
        <source>No events.</source>
        <translation>Keine Ereignisse.</translation>
    </message>
    <message>
        <source>Failed to load client errors</source>
        <translation>Client-Fehler konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Resolve error</source>
        <translation>Fehler erledigen</translation>
    </message>
    <message>
        <source>Notes (optional)</source>
        <translation>Notizen (optional)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Resolve</source>
        <translation>Erledigen</translation>
    </message>
    <message>
        <source>Unresolve error</source>
        <translation>Fehler wieder öffnen</translation>
    </message>
    <message>
        <source>This group returns to the unresolved list.</source>
        <translation>Diese Gruppe kehrt zur Liste der offenen Fehler zurück.</translation>
    </message>
</context>
<context>
    <name>ClientErrorsReopenDialog</name>
    <message>
        <source>Unresolve</source>
        <translation>Wieder öffnen</translation>
    </message>
</context>
<context>
    <name>DashboardTab</name>
    <message>
        <source>Total Users</source>
        <translation>Total Users</translation>
    </message>
    <message>
        <source>Total Servers</source>
        <translation>Total Servers</translation>
    </message>
    <message>
        <source>Active Users (24h)</source>
        <translation>Active Users (24h)</translation>
    </message>
    <message>
        <source>Messages (24h)</source>
        <translation>Messages (24h)</translation>
    </message>
    <message>
        <source>Total Storage</source>
        <translation>Total Storage</translation>
    </message>
    <message>
        <source>Failed to load metrics</source>
        <translation>Failed to load metrics</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>No metrics available</source>
        <translation>No metrics available</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Storage Overview</source>
        <translation>Storage Overview</translation>
    </message>
    <message>
        <source> used</source>
        <translation> used</translation>
    </message>
</context>
<context>
    <name>PendingPanel</name>
    <message>
        <source>No users found</source>
        <translation>Keine Benutzer gefunden</translation>
    </message>
    <message>
        <source>No guilds found</source>
        <translation>Keine Gilden gefunden</translation>
    </message>
    <message>
        <source>No CS clusters registered.</source>
        <translation>Keine CS-Cluster registriert.</translation>
    </message>
    <message>
        <source>No nodes registered.</source>
        <translation>Keine Knoten registriert.</translation>
    </message>
    <message>
        <source>No clusters yet. Create one to add nodes under it.</source>
        <translation>Noch keine Cluster. Erstellen Sie einen, um Knoten hinzuzufügen.</translation>
    </message>
    <message>
        <source>No reports</source>
        <translation>Keine Meldungen</translation>
    </message>
    <message>
        <source>No log entries match these filters.</source>
        <translation>Keine Protokolleinträge entsprechen diesen Filtern.</translation>
    </message>
    <message>
        <source>No retention-registry entries</source>
        <translation>Keine Einträge im Aufbewahrungsregister</translation>
    </message>
    <message>
        <source>No data requests</source>
        <translation>Keine Datenanfragen</translation>
    </message>
    <message>
        <source>Enter a handle or user ID to review all their content.</source>
        <translation>Handle oder User-ID eingeben, um alle Inhalte zu reviewen.</translation>
    </message>
</context>
<context>
    <name>RateLimitsTab</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No rate-limited IPs</source>
        <translation>Keine ratenbegrenzten IPs</translation>
    </message>
    <message>
        <source>All clear — no active blocks.</source>
        <translation>Alles klar — keine aktiven Sperren.</translation>
    </message>
    <message>
        <source>%1 blocked</source>
        <translation>%1 gesperrt</translation>
    </message>
    <message>
        <source>Unblock</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Unblock IP</source>
        <translation>IP entsperren</translation>
    </message>
    <message>
        <source>Remove rate limit for %1?</source>
        <translation>Ratenbegrenzung für %1 aufheben?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ServiceStatusStrip</name>
    <message>
        <source>Service status</source>
        <translation>Dienststatus</translation>
    </message>
    <message>
        <source>Status unavailable</source>
        <translation>Status nicht verfügbar</translation>
    </message>
    <message>
        <source>Self-test: %1/%2 passing</source>
        <translation>Selbsttest: %1/%2 bestanden</translation>
    </message>
</context>
<context>
    <name>ch::BatteryModel</name>
    <message>
        <source>Could not load battery stats — please try again</source>
        <translation>Could not load battery stats — please try again</translation>
    </message>
</context>
<context>
    <name>ch::ClientErrorsModel</name>
    <message>
        <source>Could not load client errors — please try again</source>
        <translation>Could not load client errors — please try again</translation>
    </message>
    <message>
        <source>Could not resolve the error group — please try again</source>
        <translation>Could not resolve the error group — please try again</translation>
    </message>
    <message>
        <source>Could not reopen the error group — please try again</source>
        <translation>Could not reopen the error group — please try again</translation>
    </message>
    <message>
        <source>%1 events</source>
        <translation>%1 Ereignisse</translation>
    </message>
    <message>
        <source>%1 users</source>
        <translation>%1 Nutzer</translation>
    </message>
</context>
<context>
    <name>ch::RateLimitsModel</name>
    <message>
        <source>%1s remaining</source>
        <translation>noch %1 Sek.</translation>
    </message>
    <message>
        <source>%1m remaining</source>
        <translation>noch %1 Min.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>Password Reset (IP)</source>
        <translation>Passwort-Reset (IP)</translation>
    </message>
    <message>
        <source>Password Reset (Email)</source>
        <translation>Passwort-Reset (E-Mail)</translation>
    </message>
    <message>
        <source>Could not unblock %1</source>
        <translation>%1 konnte nicht entsperrt werden</translation>
    </message>
    <message>
        <source>%1 attempts</source>
        <translation>%1 Versuche</translation>
    </message>
</context>
<context>
    <name>CallNames</name>
    <message>
        <source>Direct call</source>
        <translation>Direktanruf</translation>
    </message>
</context>
<context>
    <name>DmCallControls</name>
    <message>
        <source>Turn off camera</source>
        <translation>Kamera ausschalten</translation>
    </message>
    <message>
        <source>Turn on camera</source>
        <translation>Kamera einschalten</translation>
    </message>
    <message>
        <source>Switch camera</source>
        <translation>Kamera wechseln</translation>
    </message>
    <message>
        <source>Stop sharing</source>
        <translation>Teilen beenden</translation>
    </message>
    <message>
        <source>Share Screen</source>
        <translation>Bildschirm teilen</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Stummschaltung aufheben</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stummschalten</translation>
    </message>
    <message>
        <source>Undeafen</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Deafen</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
</context>
<context>
    <name>DmCallHeaderAction</name>
    <message>
        <source>In call</source>
        <translation>Im Anruf</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Beitreten</translation>
    </message>
    <message>
        <source>Start call</source>
        <translation>Anruf starten</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anrufen</translation>
    </message>
</context>
<context>
    <name>DmCallStage</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Show all streams</source>
        <translation>Alle Streams zeigen</translation>
    </message>
    <message>
        <source>Isolate this stream</source>
        <translation>Diesen Stream isolieren</translation>
    </message>
</context>
<context>
    <name>IncomingCallOverlay</name>
    <message>
        <source>Incoming call</source>
        <translation>Eingehender Anruf</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
</context>
<context>
    <name>ch::DmCallModel</name>
    <message>
        <source>Calling…</source>
        <translation>Ruft an…</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbinde…</translation>
    </message>
    <message>
        <source>In call</source>
        <translation>Im Anruf</translation>
    </message>
    <message>
        <source>This person is busy in another call</source>
        <translation>Diese Person ist bereits in einem anderen Anruf</translation>
    </message>
    <message>
        <source>Could not start the call</source>
        <translation>Anruf konnte nicht gestartet werden</translation>
    </message>
</context>
<context>
    <name>ServerSoundboardSettingsPanel</name>
    <message>
        <source>Soundboard</source>
        <translation>Soundboard</translation>
    </message>
    <message>
        <source>Failed to load settings</source>
        <translation>Einstellungen konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Soundboard Settings</source>
        <translation>Soundboard-Einstellungen</translation>
    </message>
    <message>
        <source>Soundboard enabled</source>
        <translation>Soundboard aktiviert</translation>
    </message>
    <message>
        <source>Max plays per 10s</source>
        <translation>Max. Wiedergaben pro 10 Sek.</translation>
    </message>
    <message>
        <source>Max upload size</source>
        <translation>Max. Uploadgröße</translation>
    </message>
    <message>
        <source>Entrance sounds</source>
        <translation>Eingangs-Sounds</translation>
    </message>
    <message>
        <source>Super animations</source>
        <translation>Super-Animationen</translation>
    </message>
    <message>
        <source>Max sounds</source>
        <translation>Max. Sounds</translation>
    </message>
    <message>
        <source>Max sound duration</source>
        <translation>Max. Sound-Dauer</translation>
    </message>
    <message>
        <source>Server Sounds</source>
        <translation>Server-Sounds</translation>
    </message>
    <message>
        <source>Add Sound</source>
        <translation>Sound hinzufügen</translation>
    </message>
    <message>
        <source>Video clip</source>
        <translation>Videoclip</translation>
    </message>
    <message>
        <source>Preview sound</source>
        <translation>Sound anhören</translation>
    </message>
    <message>
        <source>Edit sound</source>
        <translation>Sound bearbeiten</translation>
    </message>
    <message>
        <source>Delete sound</source>
        <translation>Sound löschen</translation>
    </message>
    <message>
        <source>No server sounds yet</source>
        <translation>Noch keine Server-Sounds</translation>
    </message>
    <message>
        <source>Sounds uploaded to this server will appear here.</source>
        <translation>Auf diesen Server hochgeladene Sounds erscheinen hier.</translation>
    </message>
    <message>
        <source>Could not load the soundboard — please try again</source>
        <translation>Could not load the soundboard — please try again</translation>
    </message>
    <message>
        <source>Could not save the soundboard settings — please try again</source>
        <translation>Could not save the soundboard settings — please try again</translation>
    </message>
    <message>
        <source>Could not delete the sound — please try again</source>
        <translation>Could not delete the sound — please try again</translation>
    </message>
</context>
<context>
    <name>SoundDeleteDialog</name>
    <message>
        <source>Delete Sound</source>
        <translation>Sound löschen</translation>
    </message>
    <message>
        <source>This will permanently remove the sound.</source>
        <translation>Der Sound wird dauerhaft entfernt.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>SoundEditDialog</name>
    <message>
        <source>Edit Sound</source>
        <translation>Sound bearbeiten</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Could not save the sound — please try again</source>
        <translation>Could not save the sound — please try again</translation>
    </message>
</context>
<context>
    <name>SoundFileDialog</name>
    <message>
        <source>Choose a video clip</source>
        <translation>Videoclip auswählen</translation>
    </message>
    <message>
        <source>Choose a sound</source>
        <translation>Sound auswählen</translation>
    </message>
    <message>
        <source>Video clips (*.mp4 *.webm *.mov)</source>
        <translation>Videoclips (*.mp4 *.webm *.mov)</translation>
    </message>
    <message>
        <source>Sounds (*.mp3 *.ogg *.wav *.flac *.m4a)</source>
        <translation>Sounds (*.mp3 *.ogg *.wav *.flac *.m4a)</translation>
    </message>
</context>
<context>
    <name>SoundTile</name>
    <message>
        <source>Video clip</source>
        <translation>Videoclip</translation>
    </message>
</context>
<context>
    <name>SoundUploadSheet</name>
    <message>
        <source>Upload Sound</source>
        <translation>Sound hochladen</translation>
    </message>
    <message>
        <source>Upload Video</source>
        <translation>Video hochladen</translation>
    </message>
    <message>
        <source>Analyzing...</source>
        <translation>Wird analysiert...</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Wird verarbeitet...</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Loudness</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
    <message>
        <source>Video clip too long (max 6.5s)</source>
        <translation>Videoclip zu lang (max. 6,5 s)</translation>
    </message>
    <message>
        <source>Processing failed. Try again.</source>
        <translation>Verarbeitung fehlgeschlagen. Erneut versuchen.</translation>
    </message>
    <message>
        <source>File rejected: virus detected</source>
        <translation>Datei abgelehnt: Virus erkannt</translation>
    </message>
    <message>
        <source>File too large (max %1)</source>
        <translation>Datei zu groß (max. %1)</translation>
    </message>
    <message>
        <source>File too large (max 8 MB)</source>
        <translation>Datei zu groß (max. 8 MB)</translation>
    </message>
    <message>
        <source>Clip too long (max 5 min source)</source>
        <translation>Clip zu lang (max. 5 Min. Quelle)</translation>
    </message>
    <message>
        <source>Sound &quot;%1&quot; is ready!</source>
        <translation>Sound &quot;%1&quot; is ready!</translation>
    </message>
</context>
<context>
    <name>SoundboardDialogs</name>
    <message>
        <source>Upload Sound</source>
        <translation>Sound hochladen</translation>
    </message>
</context>
<context>
    <name>SoundboardPanel</name>
    <message>
        <source>Remove from Favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Edit Sound</source>
        <translation>Sound bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Search sounds...</source>
        <translation>Sounds suchen...</translation>
    </message>
    <message>
        <source>Default (use global)</source>
        <translation>Standard (globalen nutzen)</translation>
    </message>
    <message>
        <source>No sounds yet</source>
        <translation>Noch keine Sounds</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Mine</source>
        <translation>Meine</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Combos</source>
        <translation>Kombos</translation>
    </message>
    <message>
        <source>Other Servers</source>
        <translation>Andere Server</translation>
    </message>
    <message>
        <source>Could not update your favorites — please try again</source>
        <translation>Could not update your favorites — please try again</translation>
    </message>
    <message>
        <source>Could not delete the sound — please try again</source>
        <translation>Could not delete the sound — please try again</translation>
    </message>
</context>
<context>
    <name>TrimEditor</name>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
</context>
<context>
    <name>ch::ChatComposerModel</name>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Message deleted</source>
        <translation>Nachricht gelöscht</translation>
    </message>
</context>
<context>
    <name>SoundboardAnimations</name>
    <message>
        <source>Emoji Rain</source>
        <translation>Emoji-Regen</translation>
    </message>
    <message>
        <source>Emoji Fountain</source>
        <translation>Emoji-Brunnen</translation>
    </message>
    <message>
        <source>Emoji Zoom</source>
        <translation>Emoji-Zoom</translation>
    </message>
    <message>
        <source>Emoji Burst</source>
        <translation>Emoji-Explosion</translation>
    </message>
    <message>
        <source>Money Rain</source>
        <translation>Geldregen</translation>
    </message>
    <message>
        <source>Snow</source>
        <translation>Schnee</translation>
    </message>
    <message>
        <source>Falling Leaves</source>
        <translation>Fallende Blätter</translation>
    </message>
    <message>
        <source>Bubbles</source>
        <translation>Blasen</translation>
    </message>
    <message>
        <source>Fireworks</source>
        <translation>Feuerwerk</translation>
    </message>
    <message>
        <source>Confetti</source>
        <translation>Konfetti</translation>
    </message>
    <message>
        <source>Wasted</source>
        <translation>Wasted</translation>
    </message>
    <message>
        <source>Fight!</source>
        <translation>Fight!</translation>
    </message>
    <message>
        <source>Achievement</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>Press F</source>
        <translation>Drück F</translation>
    </message>
    <message>
        <source>Breaking News</source>
        <translation>Eilmeldung</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>Nuke</source>
        <translation>Atombombe</translation>
    </message>
    <message>
        <source>Red Alert</source>
        <translation>Roter Alarm</translation>
    </message>
    <message>
        <source>Heartbeat</source>
        <translation>Herzschlag</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>Scheinwerfer</translation>
    </message>
    <message>
        <source>Glitch</source>
        <translation>Glitch</translation>
    </message>
    <message>
        <source>TV Off</source>
        <translation>TV aus</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>Matrix</translation>
    </message>
</context>
<context>
    <name>AnimationConfigEditor</name>
    <message>
        <source>Particle</source>
        <translation>Partikel</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>AdminFailure</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>ch::DataRequestsModel</name>
    <message>
        <source>Pending clusters: %1</source>
        <translation>Ausstehende Cluster: %1</translation>
    </message>
    <message>
        <source>Could not load data requests</source>
        <translation>Could not load data requests</translation>
    </message>
    <message>
        <source>Approve failed</source>
        <translation>Approve failed</translation>
    </message>
    <message>
        <source>Reject failed</source>
        <translation>Reject failed</translation>
    </message>
</context>
<context>
    <name>DataRequestsTab</name>
    <message>
        <source>Approve</source>
        <translation>Genehmigen</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No data requests</source>
        <translation>Keine Datenanfragen</translation>
    </message>
    <message>
        <source>Approve request?</source>
        <translation>Anfrage genehmigen?</translation>
    </message>
    <message>
        <source>The account of %1 and its personal data will be erased for good.</source>
        <translation>Das Konto von %1 und seine personenbezogenen Daten werden endgültig gelöscht.</translation>
    </message>
    <message>
        <source>An export of the data of %1 will be prepared.</source>
        <translation>Ein Export der Daten von %1 wird vorbereitet.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reason (optional)</source>
        <translation>Grund (optional)</translation>
    </message>
</context>
<context>
    <name>HistoryInspector</name>
    <message>
        <source>Context Inspector</source>
        <translation>Kontext-Inspektor</translation>
    </message>
    <message>
        <source>Participants</source>
        <translation>Teilnehmer</translation>
    </message>
    <message>
        <source>No messages in this channel</source>
        <translation>Keine Nachrichten in diesem Kanal</translation>
    </message>
    <message>
        <source>Load earlier</source>
        <translation>Früher laden</translation>
    </message>
    <message>
        <source>Load later</source>
        <translation>Später laden</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>gelöscht</translation>
    </message>
    <message>
        <source>edited</source>
        <translation>bearbeitet</translation>
    </message>
    <message>
        <source>(no content)</source>
        <translation>(kein Inhalt)</translation>
    </message>
</context>
<context>
    <name>ch::HistoryInspectorModel</name>
    <message>
        <source>Channel not found (removed, or the entry predates it)</source>
        <translation>Kanal nicht gefunden (entfernt, oder der Eintrag ist älter als der Kanal)</translation>
    </message>
    <message>
        <source>Content unavailable (server unreachable or content removed)</source>
        <translation>Inhalt nicht verfügbar (Server nicht erreichbar oder Inhalt entfernt)</translation>
    </message>
    <message>
        <source> version</source>
        <translation> Version</translation>
    </message>
    <message>
        <source> versions</source>
        <translation> Versionen</translation>
    </message>
    <message>
        <source>Deleted %1</source>
        <translation>Gelöscht am %1</translation>
    </message>
    <message>
        <source>Could not load history — please try again</source>
        <translation>Could not load history — please try again</translation>
    </message>
</context>
<context>
    <name>InspectorAttachmentView</name>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>ReportDetail</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Escalations</source>
        <translation>Eskalationen</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Notes (optional)</source>
        <translation>Notizen (optional)</translation>
    </message>
    <message>
        <source>Mark Under Review</source>
        <translation>Als in Prüfung markieren</translation>
    </message>
    <message>
        <source>Resolve</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Escalate</source>
        <translation>Eskalieren</translation>
    </message>
    <message>
        <source>Escalate to %1?</source>
        <translation>An %1 eskalieren?</translation>
    </message>
    <message>
        <source>This report and the reported content go to %1. An escalation cannot be withdrawn.</source>
        <translation>Diese Meldung und der gemeldete Inhalt gehen an %1. Eine Eskalation kann nicht zurückgenommen werden.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>BKA</source>
        <translation>BKA</translation>
    </message>
    <message>
        <source>IWF</source>
        <translation>IWF</translation>
    </message>
</context>
<context>
    <name>ReportInspectorPanel</name>
    <message>
        <source>Inspector</source>
        <translation>Inspector</translation>
    </message>
    <message>
        <source>Reported anonymously</source>
        <translation>Anonym gemeldet</translation>
    </message>
    <message>
        <source>Reported by</source>
        <translation>Gemeldet von</translation>
    </message>
    <message>
        <source>BANNED</source>
        <translation>BANNED</translation>
    </message>
    <message>
        <source>Registered: %1</source>
        <translation>Registered: %1</translation>
    </message>
    <message>
        <source>Recent actions</source>
        <translation>Letzte Aktionen</translation>
    </message>
    <message>
        <source>Owner: @%1</source>
        <translation>Owner: @%1</translation>
    </message>
    <message>
        <source>Created: %1</source>
        <translation>Created: %1</translation>
    </message>
    <message>
        <source>Report history</source>
        <translation>Meldeverlauf</translation>
    </message>
    <message>
        <source>Comment on: %1</source>
        <translation>Comment on: %1</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>gelöscht</translation>
    </message>
    <message>
        <source>edited</source>
        <translation>bearbeitet</translation>
    </message>
    <message>
        <source>Message deleted</source>
        <translation>Nachricht gelöscht</translation>
    </message>
    <message>
        <source>(no body)</source>
        <translation>(no body)</translation>
    </message>
    <message>
        <source>(no content)</source>
        <translation>(kein Inhalt)</translation>
    </message>
    <message>
        <source>⚠ CSAM report — review with caution</source>
        <translation>⚠ CSAM-Meldung — mit Vorsicht prüfen</translation>
    </message>
    <message>
        <source>Load preview</source>
        <translation>Vorschau laden</translation>
    </message>
    <message>
        <source>(Video preview not supported — use Download)</source>
        <translation>(Video preview not supported — use Download)</translation>
    </message>
    <message>
        <source>Failed to load preview</source>
        <translation>Failed to load preview</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Content unavailable (server unreachable or content removed)</source>
        <translation>Inhalt nicht verfügbar (Server nicht erreichbar oder Inhalt entfernt)</translation>
    </message>
    <message>
        <source>Show context (±20)</source>
        <translation>Kontext anzeigen (±20)</translation>
    </message>
    <message>
        <source>Load earlier</source>
        <translation>Früher laden</translation>
    </message>
    <message>
        <source>Load later</source>
        <translation>Später laden</translation>
    </message>
    <message>
        <source>report against</source>
        <translation>Meldung gegen</translation>
    </message>
    <message>
        <source>reports against</source>
        <translation>Meldungen gegen</translation>
    </message>
    <message>
        <source>filed</source>
        <translation>eingereicht</translation>
    </message>
    <message>
        <source>member</source>
        <translation>Mitglied</translation>
    </message>
    <message>
        <source>members</source>
        <translation>Mitglieder</translation>
    </message>
    <message>
        <source>Scan: %1</source>
        <translation>Scan: %1</translation>
    </message>
</context>
<context>
    <name>ReportListTile</name>
    <message>
        <source>By: %1</source>
        <translation>Von: %1</translation>
    </message>
</context>
<context>
    <name>ch::ReportsModel</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Report marked as %1</source>
        <translation>Meldung als %1 markiert</translation>
    </message>
    <message>
        <source>Action failed</source>
        <translation>Aktion fehlgeschlagen</translation>
    </message>
    <message>
        <source>Escalated to %1</source>
        <translation>Eskaliert an %1</translation>
    </message>
    <message>
        <source>Escalation failed</source>
        <translation>Eskalation fehlgeschlagen</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Entity type</source>
        <translation>Objekttyp</translation>
    </message>
    <message>
        <source>Entity ID</source>
        <translation>Objekt-ID</translation>
    </message>
    <message>
        <source>Reporter</source>
        <translation>Melder</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Assigned to</source>
        <translation>Zugewiesen an</translation>
    </message>
    <message>
        <source>Reviewed by</source>
        <translation>Geprüft von</translation>
    </message>
    <message>
        <source>Action taken</source>
        <translation>Durchgeführte Aktion</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Preserve until</source>
        <translation>Aufbewahren bis</translation>
    </message>
    <message>
        <source> — submitted: </source>
        <translation> — eingereicht: </translation>
    </message>
    <message>
        <source> · ref: </source>
        <translation> · Ref: </translation>
    </message>
    <message>
        <source>Report %1</source>
        <translation>Meldung %1</translation>
    </message>
</context>
<context>
    <name>ReportsTab</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Failed to load reports</source>
        <translation>Meldungen konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>No reports</source>
        <translation>Keine Meldungen</translation>
    </message>
    <message>
        <source>Load More</source>
        <translation>Mehr laden</translation>
    </message>
    <message>
        <source>Could not load reports — please try again</source>
        <translation>Could not load reports — please try again</translation>
    </message>
    <message>
        <source>Could not open the report — please try again</source>
        <translation>Could not open the report — please try again</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Ausstehend</translation>
    </message>
    <message>
        <source>Under Review</source>
        <translation>In Prüfung</translation>
    </message>
    <message>
        <source>Resolved</source>
        <translation>Gelöst</translation>
    </message>
    <message>
        <source>Dismissed</source>
        <translation>Verworfen</translation>
    </message>
    <message>
        <source>Withdrawn</source>
        <translation>Zurückgezogen</translation>
    </message>
    <message>
        <source>CSAM</source>
        <translation>CSAM</translation>
    </message>
    <message>
        <source>Illegal Content</source>
        <translation>Illegale Inhalte</translation>
    </message>
    <message>
        <source>Terrorism</source>
        <translation>Terrorismus</translation>
    </message>
    <message>
        <source>Hate Speech</source>
        <translation>Hassrede</translation>
    </message>
    <message>
        <source>Harassment</source>
        <translation>Belästigung</translation>
    </message>
    <message>
        <source>Spam</source>
        <translation>Spam</translation>
    </message>
    <message>
        <source>Misinformation</source>
        <translation>Fehlinformation</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
</context>
<context>
    <name>ch::RetentionModel</name>
    <message>
        <source>Partial data — %1 cluster(s) unreachable: %2</source>
        <translation>Unvollständige Daten — %1 Cluster nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Could not load the retention registry — please try again</source>
        <translation>Could not load the retention registry — please try again</translation>
    </message>
    <message>
        <source>Purge failed</source>
        <translation>Endgültiges Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Entry purged</source>
        <translation>Eintrag endgültig gelöscht</translation>
    </message>
    <message>
        <source>Unknown server</source>
        <translation>Unbekannter Server</translation>
    </message>
    <message>
        <source>No server</source>
        <translation>Kein Server</translation>
    </message>
    <message>
        <source>Purged %1</source>
        <translation>Endgültig gelöscht am %1</translation>
    </message>
    <message>
        <source>Hold until %1</source>
        <translation>Sperre bis %1</translation>
    </message>
</context>
<context>
    <name>RetentionTab</name>
    <message>
        <source>Inspect</source>
        <translation>Untersuchen</translation>
    </message>
    <message>
        <source>Purge</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <source>Entity type</source>
        <translation>Inhaltstyp</translation>
    </message>
    <message>
        <source>Hold status</source>
        <translation>Sperrstatus</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Author (handle or UUID)</source>
        <translation>Autor (Handle oder UUID)</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Include purged</source>
        <translation>Gelöschte einbeziehen</translation>
    </message>
    <message>
        <source>No retention-registry entries</source>
        <translation>Keine Einträge im Aufbewahrungsregister</translation>
    </message>
    <message>
        <source>Deleted by</source>
        <translation>Gelöscht von</translation>
    </message>
    <message>
        <source>· author</source>
        <translation>· Autor</translation>
    </message>
    <message>
        <source>Load More</source>
        <translation>Mehr laden</translation>
    </message>
    <message>
        <source>Purge entry</source>
        <translation>Eintrag endgültig löschen</translation>
    </message>
    <message>
        <source>This permanently deletes the underlying content and object storage — the sanctioned hard-delete. This cannot be undone.</source>
        <translation>Dies löscht den zugrunde liegenden Inhalt und die Objektspeicherung endgültig — das sanktionierte harte Löschen. Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Override — purge immediately, hold not yet expired</source>
        <translation>Überschreiben — sofort löschen, Sperrfrist noch nicht abgelaufen</translation>
    </message>
    <message>
        <source>Legally cleared — this entry is under a legal/CSAM preservation hold</source>
        <translation>Rechtlich freigegeben — dieser Eintrag unterliegt einer rechtlichen/CSAM-Aufbewahrungssperre</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Purge permanently</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Abgelaufen</translation>
    </message>
    <message>
        <source>Purged</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>DM message</source>
        <translation>DM-Nachricht</translation>
    </message>
    <message>
        <source>channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>role</source>
        <translation>Rolle</translation>
    </message>
    <message>
        <source>server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>attachment</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>soundboard sound</source>
        <translation>Soundboard-Sound</translation>
    </message>
    <message>
        <source>custom emoji</source>
        <translation>Eigenes Emoji</translation>
    </message>
    <message>
        <source>forum post</source>
        <translation>Forumsbeitrag</translation>
    </message>
    <message>
        <source>forum comment</source>
        <translation>Forumskommentar</translation>
    </message>
    <message>
        <source>DM channel</source>
        <translation>DM-Kanal</translation>
    </message>
    <message>
        <source>user</source>
        <translation>Benutzer</translation>
    </message>
</context>
<context>
    <name>ServerBrowser</name>
    <message>
        <source>Server browser</source>
        <translation>Server-Browser</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>gelöscht</translation>
    </message>
</context>
<context>
    <name>ch::ServerBrowserModel</name>
    <message>
        <source> msgs</source>
        <translation> Nachr.</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Server not found</source>
        <translation>Server nicht gefunden</translation>
    </message>
    <message>
        <source>Content unavailable (server unreachable or content removed)</source>
        <translation>Inhalt nicht verfügbar (Server nicht erreichbar oder Inhalt entfernt)</translation>
    </message>
    <message>
        <source>Could not load the server</source>
        <translation>Could not load the server</translation>
    </message>
</context>
<context>
    <name>ch::UserInspectionModel</name>
    <message>
        <source> messages</source>
        <translation> Nachrichten</translation>
    </message>
    <message>
        <source>Partial — unreachable: %1</source>
        <translation>Teilweise — nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>The moderation model is not configured yet.</source>
        <translation>Das Moderations-Modell ist noch nicht konfiguriert.</translation>
    </message>
    <message>
        <source>Nothing stood out.</source>
        <translation>Nichts Auffälliges.</translation>
    </message>
    <message>
        <source>Could not load this user</source>
        <translation>Could not load this user</translation>
    </message>
    <message>
        <source>Summary failed</source>
        <translation>Summary failed</translation>
    </message>
</context>
<context>
    <name>UserInspectionTab</name>
    <message>
        <source>Handle or user ID</source>
        <translation>Handle oder User-ID</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Reviewen</translation>
    </message>
    <message>
        <source>Enter a handle or user ID to review all their content.</source>
        <translation>Handle oder User-ID eingeben, um alle Inhalte zu reviewen.</translation>
    </message>
    <message>
        <source>AI summary</source>
        <translation>KI-Zusammenfassung</translation>
    </message>
    <message>
        <source>Direct messages</source>
        <translation>Direktnachrichten</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>gelöscht</translation>
    </message>
    <message>
        <source>edited</source>
        <translation>bearbeitet</translation>
    </message>
</context>
<context>
    <name>FleetRules</name>
    <message>
        <source>QOR</source>
        <translation>QOR</translation>
    </message>
    <message>
        <source>Unclustered</source>
        <translation>Ohne Cluster</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Degraded</source>
        <translation>Beeinträchtigt</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>No datastore snapshot.</source>
        <translation>Kein Datenspeicher-Snapshot.</translation>
    </message>
    <message>
        <source>Datastore health unavailable for this node.</source>
        <translation>Datenspeicher-Status für diesen Knoten nicht verfügbar.</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Cache hit ratio</source>
        <translation>Cache-Trefferquote</translation>
    </message>
    <message>
        <source>Transactions/sec</source>
        <translation>Transaktionen/Sek.</translation>
    </message>
    <message>
        <source>Deadlocks</source>
        <translation>Deadlocks</translation>
    </message>
    <message>
        <source>Longest query</source>
        <translation>Längste Abfrage</translation>
    </message>
    <message>
        <source>Database size</source>
        <translation>Datenbankgröße</translation>
    </message>
    <message>
        <source>Top queries</source>
        <translation>Top-Abfragen</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Ops/sec</source>
        <translation>Operationen/Sek.</translation>
    </message>
    <message>
        <source>Hit rate</source>
        <translation>Trefferquote</translation>
    </message>
    <message>
        <source>Clients</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Evictions</source>
        <translation>Verdrängungen</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Load average (1m/5m/15m)</source>
        <translation>Lastdurchschnitt (1m/5m/15m)</translation>
    </message>
</context>
<context>
    <name>FleetTab</name>
    <message>
        <source>Failed to load fleet</source>
        <translation>Flotte konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No nodes registered.</source>
        <translation>Keine Knoten registriert.</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>RAM</source>
        <translation>RAM</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
</context>
<context>
    <name>GuildsTab</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Search by server name...</source>
        <translation>Nach Servername suchen...</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inaktiv</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Last Ping</source>
        <translation>Letzter Ping</translation>
    </message>
    <message>
        <source>No guilds found</source>
        <translation>Keine Gilden gefunden</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
<context>
    <name>NodeDetail</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>Laufzeit</translation>
    </message>
    <message>
        <source>Connected users</source>
        <translation>Verbundene Nutzer</translation>
    </message>
    <message>
        <source>Last heartbeat</source>
        <translation>Letzter Heartbeat</translation>
    </message>
    <message>
        <source>Errors (24h): %1 — view logs</source>
        <translation>Fehler (24h): %1 — Logs anzeigen</translation>
    </message>
    <message>
        <source>Metric history</source>
        <translation>Metrik-Verlauf</translation>
    </message>
    <message>
        <source>No history for this window.</source>
        <translation>Kein Verlauf für diesen Zeitraum.</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>RAM</source>
        <translation>RAM</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Datenträger</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
    <message>
        <source>Self-test</source>
        <translation>Selbsttest</translation>
    </message>
    <message>
        <source>Run self-test</source>
        <translation>Selbsttest ausführen</translation>
    </message>
    <message>
        <source>No self-test results.</source>
        <translation>Keine Selbsttest-Ergebnisse.</translation>
    </message>
    <message>
        <source>Datastore health</source>
        <translation>Datenspeicher-Status</translation>
    </message>
    <message>
        <source>Configuration (redacted)</source>
        <translation>Konfiguration (redigiert)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ServerCard</name>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Join: %1</source>
        <translation>Beitreten: %1</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Disconnect Server</source>
        <translation>Server trennen</translation>
    </message>
    <message>
        <source>Are you sure you want to disconnect &quot;%1&quot;? This will deactivate the server.</source>
        <translation>Möchten Sie „%1“ wirklich trennen? Der Server wird dadurch deaktiviert.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete Server</source>
        <translation>Server löschen</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;? This removes all memberships and disconnects the server from QOR. This cannot be undone.</source>
        <translation>„%1“ löschen? Dies entfernt alle Mitgliedschaften und trennt den Server von QOR. Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Reason (optional)</source>
        <translation>Grund (optional)</translation>
    </message>
    <message>
        <source>e.g. Server shut down</source>
        <translation>z. B. Server abgeschaltet</translation>
    </message>
</context>
<context>
    <name>ServerCardRules</name>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>%1d ago</source>
        <translation>vor %1 T.</translation>
    </message>
    <message>
        <source>%1h ago</source>
        <translation>vor %1 Std.</translation>
    </message>
    <message>
        <source>%1m ago</source>
        <translation>vor %1 Min.</translation>
    </message>
    <message>
        <source>%1ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Must be 3-32 characters</source>
        <translation>Muss 3–32 Zeichen lang sein</translation>
    </message>
    <message>
        <source>Only lowercase letters, digits, and hyphens allowed</source>
        <translation>Nur Kleinbuchstaben, Ziffern und Bindestriche erlaubt</translation>
    </message>
    <message>
        <source>Cannot start/end with a hyphen or contain consecutive hyphens</source>
        <translation>Darf nicht mit einem Bindestrich beginnen/enden oder aufeinanderfolgende Bindestriche enthalten</translation>
    </message>
</context>
<context>
    <name>ServerLogsTab</name>
    <message>
        <source>Level</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Node: %1</source>
        <translation>Knoten: %1</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Failed to load logs</source>
        <translation>Protokolle konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No log entries match these filters.</source>
        <translation>Keine Protokolleinträge entsprechen diesen Filtern.</translation>
    </message>
    <message>
        <source>Load more</source>
        <translation>Mehr laden</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Log entry</source>
        <translation>Protokolleintrag</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>Felder</translation>
    </message>
    <message>
        <source>No structured fields.</source>
        <translation>Keine strukturierten Felder.</translation>
    </message>
</context>
<context>
    <name>UserSessionsDialog</name>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>OS / Browser</source>
        <translation>Betriebssystem / Browser</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Standort</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Last Used</source>
        <translation>Zuletzt verwendet</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Sessions for %1</source>
        <translation>Sitzungen für %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Failed to load sessions: %1</source>
        <translation>Fehler beim Laden der Sitzungen: %1</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No active sessions found for this user.</source>
        <translation>Keine aktiven Sitzungen für diesen Benutzer gefunden.</translation>
    </message>
    <message>
        <source>Revoke All</source>
        <translation>Alle widerrufen</translation>
    </message>
    <message>
        <source>Revoke Session</source>
        <translation>Sitzung widerrufen</translation>
    </message>
</context>
<context>
    <name>UsersTab</name>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Joined</source>
        <translation>Beigetreten</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Rolle</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Failed to load users</source>
        <translation>Fehler beim Laden der Benutzer</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Search users...</source>
        <translation>Benutzer suchen...</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>View Sessions</source>
        <translation>Sitzungen anzeigen</translation>
    </message>
    <message>
        <source>Remove Admin</source>
        <translation>Admin entfernen</translation>
    </message>
    <message>
        <source>Make Admin</source>
        <translation>Zum Admin machen</translation>
    </message>
    <message>
        <source>Are you sure you want to remove administrator privileges from %1?</source>
        <translation>Möchten Sie die Administratorrechte von %1 wirklich entziehen?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to make %1 an administrator?</source>
        <translation>Möchten Sie %1 wirklich zum Administrator machen?</translation>
    </message>
    <message>
        <source>Unban user</source>
        <translation>Sperre aufheben</translation>
    </message>
    <message>
        <source>Ban user</source>
        <translation>Benutzer sperren</translation>
    </message>
    <message>
        <source>Lift the ban on %1 (@%2)? They will be able to sign in again.</source>
        <translation>Sperre für %1 (@%2) aufheben? Der Benutzer kann sich wieder anmelden.</translation>
    </message>
    <message>
        <source>Unban</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>Delete user (deactivate)</source>
        <translation>Benutzer löschen (deaktivieren)</translation>
    </message>
    <message>
        <source>Deactivate %1? This disables the account but keeps their data — it is a reversible soft-delete, not permanent erasure.</source>
        <translation>%1 deaktivieren? Dies deaktiviert das Konto, behält aber die Daten — es ist ein reversibles Soft-Delete, keine dauerhafte Löschung.</translation>
    </message>
    <message>
        <source>Deactivate</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <source>Erase user (GDPR, permanent)</source>
        <translation>Benutzer löschen (DSGVO, dauerhaft)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ban %1 (@%2)? This terminates their active sessions immediately.</source>
        <translation>%1 (@%2) sperren? Dies beendet sofort alle aktiven Sitzungen.</translation>
    </message>
    <message>
        <source>Reason (optional)</source>
        <translation>Grund (optional)</translation>
    </message>
    <message>
        <source>Ban</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>This PERMANENTLY erases %1 (@%2) and all associated personal data, per GDPR right-to-erasure. This cannot be undone and is different from the reversible &quot;deactivate&quot; action above.</source>
        <translation>Dies löscht %1 (@%2) und alle zugehörigen personenbezogenen Daten gemäß DSGVO-Recht auf Löschung ENDGÜLTIG. Dies kann nicht rückgängig gemacht werden und unterscheidet sich von der reversiblen Aktion &quot;Deaktivieren&quot; oben.</translation>
    </message>
    <message>
        <source>Type &quot;%1&quot; to confirm:</source>
        <translation>Geben Sie &quot;%1&quot; ein, um zu bestätigen:</translation>
    </message>
    <message>
        <source>Erase permanently</source>
        <translation>Endgültig löschen</translation>
    </message>
</context>
<context>
    <name>VanitySlugField</name>
    <message>
        <source>Vanity slug</source>
        <translation>Wunsch-Slug</translation>
    </message>
    <message>
        <source>none set — e.g. superserver</source>
        <translation>nicht gesetzt — z. B. superserver</translation>
    </message>
    <message>
        <source>Save (empty = clear)</source>
        <translation>Speichern (leer = löschen)</translation>
    </message>
    <message>
        <source>Protected name</source>
        <translation>Geschützter Name</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a protected name. Assign it anyway?</source>
        <translation>„%1“ ist ein geschützter Name. Trotzdem zuweisen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Set anyway</source>
        <translation>Trotzdem setzen</translation>
    </message>
</context>
<context>
    <name>ch::FleetModel</name>
    <message>
        <source>Could not load fleet metrics — please try again</source>
        <translation>Flottenmetriken konnten nicht geladen werden — bitte erneut versuchen</translation>
    </message>
</context>
<context>
    <name>ch::GuildsModel</name>
    <message>
        <source>%1 members</source>
        <translation>%1 Mitglieder</translation>
    </message>
    <message>
        <source>no cluster</source>
        <translation>kein Cluster</translation>
    </message>
    <message>
        <source>host: %1</source>
        <translation>Host: %1</translation>
    </message>
    <message>
        <source>no live host</source>
        <translation>kein aktiver Host</translation>
    </message>
    <message>
        <source>%1 nodes</source>
        <translation>%1 Knoten</translation>
    </message>
    <message>
        <source>Copied: %1</source>
        <translation>Kopiert: %1</translation>
    </message>
</context>
<context>
    <name>ch::NodeDetailModel</name>
    <message>
        <source>Failed to load config</source>
        <translation>Konfiguration konnte nicht geladen werden</translation>
    </message>
</context>
<context>
    <name>ch::ServerLogsModel</name>
    <message>
        <source>Could not load server logs — please try again</source>
        <translation>Server-Protokolle konnten nicht geladen werden — bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Zeitstempel</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Cluster</source>
        <translation>Cluster</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
</context>
<context>
    <name>ch::UserSessionsModel</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>ch::UsersModel</name>
    <message>
        <source>No users found</source>
        <translation>Keine Benutzer gefunden</translation>
    </message>
    <message>
        <source>No users matching &quot;%1&quot;</source>
        <translation>Keine Benutzer entsprechen &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>ch::VanitySlugModel</name>
    <message>
        <source>Vanity slug cleared</source>
        <translation>Wunsch-Slug gelöscht</translation>
    </message>
    <message>
        <source>Vanity slug saved</source>
        <translation>Wunsch-Slug gespeichert</translation>
    </message>
    <message>
        <source>Could not save vanity slug</source>
        <translation>Wunsch-Slug konnte nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>NodesTab</name>
    <message>
        <source>Failed to load: %1</source>
        <translation>Laden fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Clusters &amp; Nodes</source>
        <translation>Cluster &amp; Knoten</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Create cluster</source>
        <translation>Cluster erstellen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Ingress URL</source>
        <translation>Ingress-URL</translation>
    </message>
    <message>
        <source>Region (optional)</source>
        <translation>Region (optional)</translation>
    </message>
    <message>
        <source>No clusters yet. Create one to add nodes under it.</source>
        <translation>Noch keine Cluster. Erstellen Sie einen, um Knoten hinzuzufügen.</translation>
    </message>
    <message>
        <source>Unassigned nodes</source>
        <translation>Nicht zugewiesene Knoten</translation>
    </message>
    <message>
        <source>(no ingress URL set)</source>
        <translation>(keine Ingress-URL festgelegt)</translation>
    </message>
    <message>
        <source>Copy cluster id</source>
        <translation>Cluster-ID kopieren</translation>
    </message>
    <message>
        <source>Cluster id</source>
        <translation>Cluster-ID</translation>
    </message>
    <message>
        <source>Edit cluster</source>
        <translation>Cluster bearbeiten</translation>
    </message>
    <message>
        <source>Delete cluster</source>
        <translation>Cluster löschen</translation>
    </message>
    <message>
        <source>Cluster not empty — reassign nodes/guilds first</source>
        <translation>Cluster nicht leer — Knoten/Gilden zuerst neu zuweisen</translation>
    </message>
    <message>
        <source>Delete cluster &quot;%1&quot;?</source>
        <translation>Cluster &quot;%1&quot; löschen?</translation>
    </message>
    <message>
        <source>Add node</source>
        <translation>Knoten hinzufügen</translation>
    </message>
    <message>
        <source>Add node to &quot;%1&quot;</source>
        <translation>Knoten zu &quot;%1&quot; hinzufügen</translation>
    </message>
    <message>
        <source>Node name</source>
        <translation>Knotenname</translation>
    </message>
    <message>
        <source>key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>no key</source>
        <translation>kein Schlüssel</translation>
    </message>
    <message>
        <source>Copy node id</source>
        <translation>Knoten-ID kopieren</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Re-enroll key</source>
        <translation>Schlüssel neu registrieren</translation>
    </message>
    <message>
        <source>Enroll key</source>
        <translation>Schlüssel registrieren</translation>
    </message>
    <message>
        <source>Enroll node key</source>
        <translation>Knotenschlüssel registrieren</translation>
    </message>
    <message>
        <source>Paste the node's Ed25519 PUBLIC key (SPKI PEM). The private key stays on the node.</source>
        <translation>Fügen Sie den öffentlichen Ed25519-Schlüssel des Knotens ein (SPKI PEM). Der private Schlüssel verbleibt auf dem Knoten.</translation>
    </message>
    <message>
        <source>Public key PEM</source>
        <translation>Öffentlicher Schlüssel (PEM)</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Rename node</source>
        <translation>Knoten umbenennen</translation>
    </message>
    <message>
        <source>Move to cluster…</source>
        <translation>Zu Cluster verschieben…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Move node</source>
        <translation>Knoten verschieben</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Only allowed when it has no nodes or guilds.</source>
        <translation>Nur möglich, wenn er keine Knoten oder Gilden enthält.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Node created</source>
        <translation>Knoten erstellt</translation>
    </message>
    <message>
        <source>Put this node_id in the CS box config ([qor] node_id) and enroll its public key.</source>
        <translation>Tragen Sie diese node_id in die CS-Box-Konfiguration ([qor] node_id) ein und registrieren Sie ihren öffentlichen Schlüssel.</translation>
    </message>
    <message>
        <source>Copy id</source>
        <translation>ID kopieren</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>ch::NodesModel</name>
    <message>
        <source>This is a private key. Paste the node's public key; the private key stays on the node.</source>
        <translation>Das ist ein privater Schlüssel. Fügen Sie den öffentlichen Schlüssel des Knotens ein; der private Schlüssel verbleibt auf dem Knoten.</translation>
    </message>
    <message>
        <source>Paste one public key in PEM form, from &quot;-----BEGIN PUBLIC KEY-----&quot; to &quot;-----END PUBLIC KEY-----&quot;.</source>
        <translation>Fügen Sie genau einen öffentlichen Schlüssel im PEM-Format ein, von &quot;-----BEGIN PUBLIC KEY-----&quot; bis &quot;-----END PUBLIC KEY-----&quot;.</translation>
    </message>
    <message>
        <source>Could not load clusters and nodes — please try again</source>
        <translation>Cluster und Knoten konnten nicht geladen werden — bitte erneut versuchen</translation>
    </message>
    <message>
        <source>%1 node(s) · %2 guild(s)</source>
        <translation>%1 Knoten · %2 Gilde(n)</translation>
    </message>
    <message>
        <source>Cluster created (%1)</source>
        <translation>Cluster erstellt (%1)</translation>
    </message>
    <message>
        <source>Create failed: </source>
        <translation>Erstellen fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Cluster updated</source>
        <translation>Cluster aktualisiert</translation>
    </message>
    <message>
        <source>Update failed: </source>
        <translation>Aktualisierung fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Cluster deleted</source>
        <translation>Cluster gelöscht</translation>
    </message>
    <message>
        <source>Delete failed: </source>
        <translation>Löschen fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Add node failed: </source>
        <translation>Knoten hinzufügen fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Node renamed</source>
        <translation>Knoten umbenannt</translation>
    </message>
    <message>
        <source>Rename failed: </source>
        <translation>Umbenennen fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Node moved</source>
        <translation>Knoten verschoben</translation>
    </message>
    <message>
        <source>Move failed: </source>
        <translation>Verschieben fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Node key enrolled</source>
        <translation>Knotenschlüssel registriert</translation>
    </message>
    <message>
        <source>Enroll failed: </source>
        <translation>Registrierung fehlgeschlagen: </translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>%1 kopiert</translation>
    </message>
</context>
<context>
    <name>WhisperCreateDialog</name>
    <message>
        <source>Add channel (%1/%2)</source>
        <translation>Add channel (%1/%2)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>Profil erstellen</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>Profilname</translation>
    </message>
    <message>
        <source>PTT KEY</source>
        <translation>PTT KEY</translation>
    </message>
    <message>
        <source>Press a key…</source>
        <translation>Taste drücken…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>Nicht belegt</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Personen</translation>
    </message>
</context>
<context>
    <name>WhisperDeleteDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Profil löschen</translation>
    </message>
    <message>
        <source>Delete this whisper group?</source>
        <translation>Dieses Flüster-Profil löschen?</translation>
    </message>
</context>
<context>
    <name>WhisperGroupDetail</name>
    <message>
        <source>Add channel</source>
        <translation>Add channel</translation>
    </message>
    <message>
        <source>Add user</source>
        <translation>Add user</translation>
    </message>
    <message>
        <source>All server members are already in this group.</source>
        <translation>All server members are already in this group.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Profil löschen</translation>
    </message>
    <message>
        <source>No channels. Add up to 5 voice channels.</source>
        <translation>No channels. Add up to 5 voice channels.</translation>
    </message>
    <message>
        <source>No members. Add users to this group.</source>
        <translation>Keine Mitglieder. Füge Personen zu diesem Profil hinzu.</translation>
    </message>
    <message>
        <source>PTT KEY</source>
        <translation>PTT KEY</translation>
    </message>
    <message>
        <source>Press a key…</source>
        <translation>Taste drücken…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>Profil umbenennen</translation>
    </message>
    <message>
        <source>Select channel</source>
        <translation>Select channel</translation>
    </message>
    <message>
        <source>Select member</source>
        <translation>Select member</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>Nicht belegt</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>Whisper keys can be set for the first five groups.</source>
        <translation>Flüstertasten lassen sich für die ersten fünf Profile festlegen.</translation>
    </message>
</context>
<context>
    <name>WhisperGroupsPanel</name>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>Neues Profil</translation>
    </message>
    <message>
        <source>No whisper groups yet. Create one to get started.</source>
        <translation>Noch keine Flüster-Profile. Erstelle ein Profil, um zu beginnen.</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>PTT %1</source>
        <translation>PTT %1</translation>
    </message>
    <message>
        <source>Whisper Groups</source>
        <translation>Flüster-Profile</translation>
    </message>
</context>
<context>
    <name>WhisperRenameDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Rename group</source>
        <translation>Profil umbenennen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>WhisperGroupsPanelModel</name>
    <message>
        <source>Maximum of 10 whisper groups reached. Delete one first.</source>
        <translation>Maximum of 10 whisper groups reached. Delete one first.</translation>
    </message>
    <message>
        <source>Whisper PTT — Group 1</source>
        <translation>Flüstern PTT — Profil 1</translation>
    </message>
    <message>
        <source>Whisper PTT — Group 2</source>
        <translation>Flüstern PTT — Profil 2</translation>
    </message>
    <message>
        <source>Whisper PTT — Group 3</source>
        <translation>Flüstern PTT — Profil 3</translation>
    </message>
    <message>
        <source>Whisper PTT — Group 4</source>
        <translation>Flüstern PTT — Profil 4</translation>
    </message>
    <message>
        <source>Whisper PTT — Group %1</source>
        <translation>Whisper PTT — Group %1</translation>
    </message>
</context>
<context>
    <name>WhisperGroupNotifier</name>
    <message>
        <source>Could not create group. You may have reached the 10-group limit or the name is already taken.</source>
        <translation>Profil konnte nicht erstellt werden. Vielleicht ist die Grenze von 10 Profilen erreicht oder der Name schon vergeben.</translation>
    </message>
    <message>
        <source>Failed to create group. Please try again.</source>
        <translation>Profil konnte nicht erstellt werden. Bitte versuche es erneut.</translation>
    </message>
</context>
<context>
    <name>UserSoundboardSettingsPanel</name>
    <message>
        <source>Failed to load settings</source>
        <translation>Failed to load settings</translation>
    </message>
    <message>
        <source>My Sounds</source>
        <translation>My Sounds</translation>
    </message>
    <message>
        <source>Add Sound</source>
        <translation>Sound hinzufügen</translation>
    </message>
    <message>
        <source>Video clip</source>
        <translation>Videoclip</translation>
    </message>
    <message>
        <source>Preview (local only)</source>
        <translation>Vorschau (nur lokal)</translation>
    </message>
    <message>
        <source>Edit Sound</source>
        <translation>Sound bearbeiten</translation>
    </message>
    <message>
        <source>Delete Sound</source>
        <translation>Sound löschen</translation>
    </message>
    <message>
        <source>Global Preferences</source>
        <translation>Global Preferences</translation>
    </message>
    <message>
        <source>Receive super animations</source>
        <translation>Super-Animationen empfangen</translation>
    </message>
    <message>
        <source>Show soundboard videos</source>
        <translation>Soundboard-Videos anzeigen</translation>
    </message>
    <message>
        <source>When off, video soundboard clips play as audio only (no picture-in-picture). Also honors your system's reduced-motion setting.</source>
        <translation>Wenn deaktiviert, werden Video-Soundboard-Clips nur als Ton abgespielt (kein Bild-im-Bild). Berücksichtigt auch die Systemeinstellung für reduzierte Bewegung.</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>Overlay (over speaker)</source>
        <translation>Overlay (über Sprecher)</translation>
    </message>
    <message>
        <source>PIP size</source>
        <translation>PIP-Größe</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Global Join Sound</source>
        <translation>Global Join Sound</translation>
    </message>
    <message>
        <source>Play a join sound</source>
        <translation>Play a join sound</translation>
    </message>
    <message>
        <source>Entrance sound</source>
        <translation>Eingangs-Sound</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Per-Server Join Sound</source>
        <translation>Join-Sound pro Server</translation>
    </message>
    <message>
        <source>Join a community to set a per-server join sound.</source>
        <translation>Tritt einer Community bei, um einen Join-Sound pro Server zu setzen.</translation>
    </message>
    <message>
        <source>Open a server to set auto-triggers and hotkeys.</source>
        <translation>Öffne einen Server, um Auto-Trigger und Hotkeys zu setzen.</translation>
    </message>
    <message>
        <source>Auto-triggers</source>
        <translation>Auto-triggers</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Nicht festgelegt</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>When anyone joins</source>
        <translation>Wenn jemand beitritt</translation>
    </message>
    <message>
        <source>When anyone leaves</source>
        <translation>Wenn jemand verlässt</translation>
    </message>
    <message>
        <source>When you mute</source>
        <translation>Wenn du stummschaltest</translation>
    </message>
    <message>
        <source>When you unmute</source>
        <translation>Wenn du die Stummschaltung aufhebst</translation>
    </message>
    <message>
        <source>When server-muted</source>
        <translation>Wenn Server dich stummschaltet</translation>
    </message>
    <message>
        <source>When screenshare starts</source>
        <translation>Wenn Bildschirmfreigabe startet</translation>
    </message>
    <message>
        <source>When screenshare stops</source>
        <translation>Wenn Bildschirmfreigabe stoppt</translation>
    </message>
    <message>
        <source>When channel is empty</source>
        <translation>Wenn Kanal leer ist</translation>
    </message>
    <message>
        <source>When specific user joins</source>
        <translation>Wenn bestimmter Nutzer beitritt</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigener</translation>
    </message>
    <message>
        <source>Could not load your sounds — please try again</source>
        <translation>Could not load your sounds — please try again</translation>
    </message>
    <message>
        <source>Could not delete the sound — please try again</source>
        <translation>Could not delete the sound — please try again</translation>
    </message>
    <message>
        <source>Could not save the join sound — please try again</source>
        <translation>Could not save the join sound — please try again</translation>
    </message>
    <message>
        <source>Could not save the trigger sound — please try again</source>
        <translation>Could not save the trigger sound — please try again</translation>
    </message>
</context>
<context>
    <name>SoundboardTriggerRow</name>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>KeyCaptureDialog</name>
    <message>
        <source>Assign Hotkey</source>
        <translation>Tastenkürzel zuweisen</translation>
    </message>
    <message>
        <source>Press any key combination…</source>
        <translation>Beliebige Tastenkombination drücken…</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>SoundPickerSheet</name>
    <message>
        <source>Choose entrance sound</source>
        <translation>Choose entrance sound</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
</context>
</TS>
