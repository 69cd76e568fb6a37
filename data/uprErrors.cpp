/*
 * Turns an errno value into a short Russian reason that can be put into a message about a file.
 */
#include "data/uprErrors.h"

#include <cerrno>

std::string SystemErrorText(int Errno) {
    switch (Errno) {
    case ENOENT: return "файл или папка не существует";
    case EACCES:
    case EPERM: return "нет доступа";
    case EISDIR: return "это папка, а не файл";
    case ENOTDIR: return "часть пути не является папкой";
    case ENOSPC: return "нет места на диске";
    case EROFS: return "диск доступен только для чтения";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    case ENAMETOOLONG: return "слишком длинное имя файла";
    case ENOMEM: return "недостаточно памяти";
    case EIO: return "ошибка ввода-вывода";
    // Any code not listed keeps its number, so the cause can still be looked up.
    default: return "системная ошибка " + std::to_string(Errno);
    }
}
