// The Pascal unit the coding tests save in each code page.
#include "coding/CodingSamples.h"

#include <map>

namespace {

// Builds one small Pascal unit in UTF-8 whose human-language parts can be swapped, so that the
// same code can be saved in many code pages. A table maps a language key to three phrases, and
// PascalUnitIn sets them into a fixed frame of ASCII code with CR LF line ends. The tests then
// encode the result, so each phrase has to consist of characters that the codings paired with its
// language can hold.
struct TPhrases {
    std::string_view header;  // what the unit is for
    std::string_view routine; // what the routine does
    std::string_view message; // the string it shows
};

const std::map<std::string_view, TPhrases>& Phrases()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. The views point into string literals and own nothing.
    static const std::map<std::string_view, TPhrases> phrases{
        {"ru", {"Модуль для чтения настроек программы и проверки пользовательских данных.",
                "Загружает список файлов из каталога и сортирует его по имени.",
                "Ошибка: файл не найден, проверьте путь и повторите попытку."}},
        {"uk", {"Модуль для читання налаштувань програми та перевірки даних користувача.",
                "Завантажує список файлів із каталогу і сортує його за іменем.",
                "Помилка: файл не знайдено, перевірте шлях і спробуйте ще раз."}},
        {"pl", {"Moduł do odczytu ustawień programu i sprawdzania danych użytkownika.",
                "Wczytuje listę plików z katalogu i sortuje ją według nazwy; źródło zależności.",
                "Błąd: nie znaleziono pliku, sprawdź ścieżkę i spróbuj ponownie."}},
        {"cs", {"Modul pro čtení nastavení programu a kontrolu uživatelských údajů.",
                "Načte seznam souborů z adresáře a seřadí jej podle názvu.",
                "Chyba: soubor nebyl nalezen, zkontrolujte cestu a zkuste to znovu."}},
        {"zh", {"这个单元用于读取程序设置并检查用户输入的数据。",
                "从目录中加载文件列表，并按名称排序。",
                "错误：找不到文件，请检查路径后重试。"}},
        {"zh-tw", {"這個單元用於讀取程式設定並檢查使用者輸入的資料。",
                   "從目錄中載入檔案清單，並依名稱排序。",
                   "錯誤：找不到檔案，請檢查路徑後重試。"}},
        {"ja", {"このユニットはプログラムの設定を読み込み、ユーザーの入力データを確認します。",
                "ディレクトリからファイルの一覧を読み込み、名前で並べ替えます。",
                "エラー：ファイルが見つかりません。パスを確認してもう一度試してください。"}},
        {"ko", {"이 유닛은 프로그램 설정을 읽고 사용자 입력 데이터를 확인합니다.",
                "디렉터리에서 파일 목록을 불러와 이름순으로 정렬합니다.",
                "오류: 파일을 찾을 수 없습니다. 경로를 확인하고 다시 시도하십시오."}},
        {"el", {"Μονάδα για την ανάγνωση των ρυθμίσεων του προγράμματος και τον έλεγχο των δεδομένων.",
                "Φορτώνει τη λίστα των αρχείων από τον κατάλογο και την ταξινομεί κατά όνομα.",
                "Σφάλμα: το αρχείο δεν βρέθηκε, ελέγξτε τη διαδρομή και δοκιμάστε ξανά."}},
        {"tr", {"Program ayarlarını okumak ve kullanıcı verilerini denetlemek için birim.",
                "Dizindeki dosya listesini yükler ve ada göre sıralar; işlem ağır değildir.",
                "Hata: dosya bulunamadı, yolu kontrol edip yeniden deneyin, lütfen."}},
        {"de", {"Unit zum Lesen der Programmeinstellungen und zur Prüfung der Benutzerdaten.",
                "Lädt die Dateiliste aus dem Verzeichnis und sortiert sie nach Größe und Namen.",
                "Fehler: Datei nicht gefunden, bitte den Pfad prüfen und erneut versuchen. Schöne Grüße."}},
    };
    return phrases;
}

} // namespace

std::string PascalUnitIn(std::string_view language)
{
    // A key without an entry makes at() throw std::out_of_range, so a language has to be added to
    // this table before a test can ask for it.
    const TPhrases& p = Phrases().at(language);
    std::string text;
    text += "unit FileList;\r\n\r\n{ ";
    // Stands inside a brace comment, so a header must not contain a closing brace.
    text += p.header;
    text += " }\r\n\r\ninterface\r\n\r\nuses\r\n  SysUtils, Classes;\r\n\r\n";
    text += "procedure LoadFileList(const Folder: string; List: TStrings);\r\n\r\n";
    text += "implementation\r\n\r\n// ";
    // The routine's phrase is used twice, here behind // and further down between (* and *). It
    // therefore must hold neither a line break nor the closing mark of the second form.
    text += p.routine;
    text += "\r\nprocedure LoadFileList(const Folder: string; List: TStrings);\r\nvar\r\n"
            "  Search: TSearchRec;\r\nbegin\r\n  List.Clear;\r\n"
            "  if FindFirst(IncludeTrailingPathDelimiter(Folder) + '*.*', faAnyFile, Search) <> 0 then\r\n"
            "    raise Exception.Create('";
    // The message becomes a Pascal string literal; an apostrophe in it would end the literal
    // early.
    text += p.message;
    text += "');\r\n  try\r\n    repeat\r\n      List.Add(Search.Name);\r\n"
            "    until FindNext(Search) <> 0;\r\n  finally\r\n    FindClose(Search);\r\n  end;\r\n"
            "  (* ";
    text += p.routine;
    text += " *)\r\n  TStringList(List).Sort;\r\nend;\r\n\r\nend.\r\n";
    return text;
}
