#pragma once
// The command-line services of the game outside its window: the armed reminders, showing
// the due ones (for a user or a desktop timer), and dropping a push message in the inbox.
#include <filesystem>

/// `tovarin --reminders`: lists the armed reminders with their due times; exit code.
int ListReminders(const std::filesystem::path& dataDir);
/// `tovarin --deliver-due`: shows the due reminders on the desktop and ends; 1 when some
/// could not be shown (they stay armed).
int DeliverDueReminders(const std::filesystem::path& dataDir);
/// `tovarin --push FILE`: checks the message in FILE and drops it in the inbox; exit code.
int DropPushMessage(const std::filesystem::path& dataDir, const std::filesystem::path& file);
