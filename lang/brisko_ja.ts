<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ActionThread</name>
    <message>
        <source>Không đọc được thông tin tài khoản</source>
        <translation>アカウント情報を読み取れませんでした</translation>
    </message>
    <message>
        <source>tập tin rỗng</source>
        <translation>空のフォルダー</translation>
    </message>
    <message>
        <source>Vui lòng kiểm tra lại đường dẫn %1</source>
        <translation>%1 のリンクを確認してください</translation>
    </message>
</context>
<context>
    <name>ChosenEntries</name>
    <message>
        <source>Thông báo</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Các mục đã chọn không còn trong thư mục này (đã được di chuyển hoặc xóa), nên không có gì được thực hiện.</source>
        <translation>選択した項目はこのフォルダーにもうありません（移動または削除されました）。何も実行されませんでした。</translation>
    </message>
</context>
<context>
    <name>DialogCopyFile</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Đồng ý</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Sao chép&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;コピー&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Sao chép đến:</source>
        <translation>コピー先:</translation>
    </message>
    <message>
        <source>Loading....</source>
        <translation>読み込み中....</translation>
    </message>
    <message>
        <source>Lỗi </source>
        <translation>エラー </translation>
    </message>
</context>
<context>
    <name>DialogDownload</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Chọn đường dẫn</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>Lưu đến</source>
        <translation>保存先</translation>
    </message>
    <message>
        <source>Đường dẫn</source>
        <translation>リンク</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Tải xuống</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Loading....</source>
        <translation>読み込み中....</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Sử dụng làm thư mục tải xuống mặc định</source>
        <translation>既定のダウンロードフォルダーにする</translation>
    </message>
    <message>
        <source>Xem Online</source>
        <translation>オンラインで再生</translation>
    </message>
    <message>
        <source>Download zip file</source>
        <translation>zip ファイルでダウンロード</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Tải xuống&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;ダウンロード&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Chọn thư mục</source>
        <translation>フォルダーを選択</translation>
    </message>
</context>
<context>
    <name>DialogFileInfo</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Tên tập tin</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Dung lượng</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>0KB</source>
        <translation>0KB</translation>
    </message>
    <message>
        <source>Mật khẩu</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Tình trạng</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Đường dẫn tải về</source>
        <translation>リンク</translation>
    </message>
    <message>
        <source>Lưu tại</source>
        <translation>保存先</translation>
    </message>
    <message>
        <source>Chọn đường dẫn</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Thông tin file&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;ファイル情報&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Open_dir</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>Tập tin đang được tải. Tạm dừng tải xuống để sửa thông tin.</source>
        <translation>ファイルをダウンロード中です。情報を編集するにはダウンロードを一時停止してください。</translation>
    </message>
    <message>
        <source>Tải xuống đang chờ một chương trình khác ghi xong tập tin. Tạm dừng tải xuống để sửa thông tin.</source>
        <translation>別のプログラムがファイルへの書き込みを終えるのを待っています。情報を編集するにはダウンロードを一時停止してください。</translation>
    </message>
    <message>
        <source>Tải xuống đang chờ một tải xuống khác trong danh sách ghi xong tập tin. Tạm dừng tải xuống để sửa thông tin.</source>
        <translation>一覧の別のダウンロードがファイルへの書き込みを終えるのを待っています。情報を編集するにはダウンロードを一時停止してください。</translation>
    </message>
    <message>
        <source>Có tải xuống đang chạy hoặc đang chờ nên không chuyển được thư mục. Tạm dừng các tải xuống đó để chuyển.</source>
        <translation>実行中または待機中のダウンロードがあるため、フォルダーを変更できません。移動するにはそれらのダウンロードを一時停止してください。</translation>
    </message>
</context>
<context>
    <name>DialogLoading</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Loading....</source>
        <translation>読み込み中....</translation>
    </message>
</context>
<context>
    <name>DialogMoveFIle</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Đồng ý</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Đến thư mục:</source>
        <translation>移動先フォルダー:</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Chuyển File&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;ファイルの移動&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>ホーム</translation>
    </message>
    <message>
        <source>Loading....</source>
        <translation>読み込み中....</translation>
    </message>
    <message>
        <source>Lỗi </source>
        <translation>エラー </translation>
    </message>
</context>
<context>
    <name>DialogMsg</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Xem chi tiết</source>
        <translation>詳細を表示</translation>
    </message>
    <message>
        <source>Đóng lại</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Thông báo&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;お知らせ&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Thu nhỏ</source>
        <translation>詳細を隠す</translation>
    </message>
</context>
<context>
    <name>DialogOption</name>
    <message>
        <source>Tùy chỉnh</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Chú ý</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Bạn cần khởi động lại chương trình để các tùy chỉnh có hiệu lực.</source>
        <translation>設定を有効にするには、プログラムを再起動してください。</translation>
    </message>
    <message>
        <source>Khởi động lại</source>
        <translation>今すぐ再起動</translation>
    </message>
    <message>
        <source>Khởi động sau</source>
        <translation>後で再起動</translation>
    </message>
    <message>
        <source>Đồng ý</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>DialogPlayVideo</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Đồng ý</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Tên tập tin video:</source>
        <translation>動画ファイル名:</translation>
    </message>
    <message>
        <source>Dung lượng:</source>
        <translation>サイズ:</translation>
    </message>
    <message>
        <source>Tải xuống và xem</source>
        <translation>ダウンロードして視聴</translation>
    </message>
    <message>
        <source>Chọn chương trình xem video</source>
        <translation>動画プレーヤーの選択</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>VLC Media Player</source>
        <translation>VLC Media Player</translation>
    </message>
    <message>
        <source>Media Player Classic</source>
        <translation>Media Player Classic</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Xem video&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;動画を再生&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Tìm phụ đề</source>
        <translation>字幕を検索</translation>
    </message>
    <message>
        <source>Thông báo</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Chương trình xem video bạn chọn chưa được cài đặt.&lt;br&gt;Bạn có muốn cài đặt để xem video không?</source>
        <translation>選択した動画プレーヤーはインストールされていません。&lt;br&gt;インストールして動画を視聴しますか?</translation>
    </message>
    <message>
        <source>Lỗi!</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Lỗi kết nối mạng. 
Vui lòng kiểm tra lại</source>
        <translation>ネットワーク接続エラーです。
確認してください</translation>
    </message>
    <message>
        <source>Thực hiện không thành công.</source>
        <translation>操作に失敗しました。</translation>
    </message>
    <message>
        <source>Chương trình không hỗ trợ mở loại định dạng của tập tin này</source>
        <translation>このファイル形式は開けません</translation>
    </message>
    <message>
        <source>Bạn vui lòng chờ đến khi tiến trình tải xuống lớn hơn 1% thì chương trình sẽ tự động mở video này.</source>
        <translation>ダウンロードが1%を超えると、この動画は自動的に開かれます。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Bạn vui lòng chờ tiến trình tải xuống lớn hơn 1% để xem video này.</source>
        <translation>この動画を視聴するには、ダウンロードが1%を超えるまでお待ちください。</translation>
    </message>
</context>
<context>
    <name>DialogTurnOff</name>
    <message>
        <source>Hệ thống sẽ tự động tắt máy của bạn trong:</source>
        <translation>自動シャットダウンまでの残り時間:</translation>
    </message>
    <message>
        <source>Ngưng tắt máy</source>
        <translation>シャットダウンを中止</translation>
    </message>
    <message>
        <source>Tự động tắt máy</source>
        <translation>自動シャットダウン</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>DialogUpload</name>
    <message>
        <source>Brisko Upload</source>
        <translation>Brisko アップロード</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Tải lên&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;アップロード&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Chọn tập tin</source>
        <translation>ファイルを選択</translation>
    </message>
    <message>
        <source>Chọn đường dẫn</source>
        <translation>参照</translation>
    </message>
    <message>
        <source>Lưu vào vùng bảo đảm</source>
        <translation>保護領域に保存</translation>
    </message>
    <message>
        <source>Chọn thư mục</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>Tạo thư mục mới</source>
        <translation>新しいフォルダー</translation>
    </message>
    <message>
        <source>Đồng ý</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Bạn có đồng ý với tất cả </source>
        <translation>すべての</translation>
    </message>
    <message>
        <source>điều khoản</source>
        <translation>利用規約</translation>
    </message>
    <message>
        <source> của </source>
        <translation> に同意しますか — </translation>
    </message>
    <message>
        <source>Chọn tập tin tải lên</source>
        <translation>アップロードするファイルを選択</translation>
    </message>
    <message>
        <source>Tên tập tin &quot;</source>
        <translation>ファイル名 &quot;</translation>
    </message>
    <message>
        <source>&quot; chứa kí tự đặc biệt</source>
        <translation>&quot; に特殊文字が含まれています</translation>
    </message>
    <message>
        <source>Tất cả tập tin (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Lỗi </source>
        <translation>エラー </translation>
    </message>
</context>
<context>
    <name>Dialogcreatefol</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Đồng ý</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tên thư mục:</source>
        <translation>フォルダー名:</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Tạo Folder Mới&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;新しいフォルダー&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Lỗi </source>
        <translation>エラー </translation>
    </message>
</context>
<context>
    <name>DownloadFile</name>
    <message>
        <source>Tạo link thất bại!</source>
        <translation>ダウンロードリンクを作成できませんでした。</translation>
    </message>
    <message>
        <source>Thư mục không tồn tại.</source>
        <translation>フォルダーが存在しません。</translation>
    </message>
    <message>
        <source>Không tạo được kết nối để tải tập tin.</source>
        <translation>ファイルをダウンロードするための接続を作成できませんでした。</translation>
    </message>
    <message>
        <source>Chờ... </source>
        <translation>待機中... </translation>
    </message>
    <message>
        <source>Chờ %1 s</source>
        <translation>待機中 (%1 秒)</translation>
    </message>
    <message>
        <source>Tập tin trên máy lớn hơn tập tin cần tải. Vui lòng chọn đường dẫn khác để tải.</source>
        <translation>このコンピューター上のファイルがダウンロードするファイルより大きいです。別の保存先を選んでダウンロードしてください。</translation>
    </message>
    <message>
        <source>Error opening local file</source>
        <translation>ローカルファイルを開けませんでした</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>ダウンロード中</translation>
    </message>
    <message>
        <source>Dừng</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Partial file downloaded</source>
        <translation>ダウンロードが途中で終了しました</translation>
    </message>
    <message>
        <source>Service is not available</source>
        <translation>サービスを利用できません</translation>
    </message>
    <message>
        <source>Lỗi kết nối máy chủ. Vui lòng kiểm tra lại kết nối mạng.</source>
        <translation>サーバーに接続できませんでした。ネットワーク接続を確認してください。</translation>
    </message>
    <message>
        <source>Không đủ dung lượng trống để lưu trữ tập tin</source>
        <translation>ファイルを保存するための空き容量が足りません</translation>
    </message>
    <message>
        <source>Lỗi ghi dữ liệu xuống file.</source>
        <translation>ファイルへのデータの書き込みに失敗しました。</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Phân vùng FAT32 không thể chứa tập tin lớn hơn 4GB. Vui lòng chọn đường dẫn khác để tải.</source>
        <translation>FAT32 パーティションには 4GB を超えるファイルを保存できません。別の保存先を選んでダウンロードしてください。</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>開始中</translation>
    </message>
    <message>
        <source>Tập tin có mật khẩu. Double click để nhập mật khẩu!</source>
        <translation>このファイルはパスワードで保護されています。ダブルクリックしてパスワードを入力してください。</translation>
    </message>
    <message>
        <source>Mật khẩu không đúng. Vui lòng nhập lại!</source>
        <translation>パスワードが正しくありません。もう一度入力してください。</translation>
    </message>
    <message>
        <source>Quá số IP cho phép. Tài khoản của quý khách đang được sử dụng quá số IP cho phép.</source>
        <translation>許可された IP アドレスの数を超えています。お客様のアカウントは許可された数を超える IP アドレスから使用されています。</translation>
    </message>
    <message>
        <source>Máy chủ gửi nhiều dữ liệu hơn kích thước tập tin.</source>
        <translation>サーバーがファイルのサイズを超えるデータを送信しました。</translation>
    </message>
    <message>
        <source>Tập tin trên máy chủ đã thay đổi. Vui lòng tải lại tập tin.</source>
        <translation>サーバー上のファイルが変更されました。もう一度ダウンロードしてください。</translation>
    </message>
    <message>
        <source>Máy chủ tải xuống chuyển sang địa chỉ khác. Vui lòng thử lại sau.</source>
        <translation>ダウンロードサーバーが別のアドレスへリダイレクトしました。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>Đường dẫn tải về là thư mục hoặc tập tin đặc biệt, không phải tập tin thường. Vui lòng chọn đường dẫn khác để tải.</source>
        <translation>保存先がフォルダーまたは特殊なファイルで、通常のファイルではありません。別の保存先を選んでダウンロードしてください。</translation>
    </message>
    <message>
        <source>Tập tin đang được một chương trình khác ghi. Đang chờ chương trình đó ghi xong.</source>
        <translation>別のプログラムがこのファイルに書き込んでいます。書き込みが終わるのを待っています。</translation>
    </message>
    <message>
        <source>Tập tin đang được một tải xuống khác trong danh sách (%1) ghi. Đang chờ tải xuống đó xong.</source>
        <translation>一覧の別のダウンロード (%1) がこのファイルに書き込んでいます。そのダウンロードが終わるのを待っています。</translation>
    </message>
    <message>
        <source>Tập tin đang tải đã bị một chương trình khác thay đổi hoặc xóa; đang tải lại vào %1.</source>
        <translation>ダウンロード中のファイルが別のプログラムによって変更または削除されました。%1 に改めてダウンロードしています。</translation>
    </message>
    <message>
        <source>Đang kiểm tra phần đã tải</source>
        <translation>ダウンロード済みの部分を確認しています</translation>
    </message>
</context>
<context>
    <name>FormDownload</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Tập tin đã tải</source>
        <translation>ダウンロード済み</translation>
    </message>
    <message>
        <source>Tên file</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Dung lượng</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Link file</source>
        <translation>ファイルのリンク</translation>
    </message>
    <message>
        <source>Thuộc thư mục</source>
        <translation>保存先</translation>
    </message>
    <message>
        <source>Tiến trình tải xuống</source>
        <translation>ダウンロード中</translation>
    </message>
    <message>
        <source>Tạm dừng tất cả</source>
        <translation>すべて一時停止</translation>
    </message>
    <message>
        <source>Bắt đầu tất cả</source>
        <translation>すべて開始</translation>
    </message>
    <message>
        <source>Xóa </source>
        <translation>削除 </translation>
    </message>
    <message>
        <source>Tạm ngưng</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Bắt đầu</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Tạo mới</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>Tập tin</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Trạng thái</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Tiến trình</source>
        <translation>進行状況</translation>
    </message>
    <message>
        <source>Tốc độ</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Kết thúc</source>
        <translation>残り時間</translation>
    </message>
    <message>
        <source>Lỗi download!

Bạn nên chọn Yes để Brisko tool khởi động lại
v�  tiếp tục download. Hoặc chọn No để thử lại.</source>
        <translation>ダウンロードエラー

「はい」を選ぶと Brisko tool を再起動して
ダウンロードを続けます。「いいえ」を選ぶともう一度試します。</translation>
    </message>
    <message>
        <source>Lỗi Download</source>
        <translation>ダウンロードエラー</translation>
    </message>
    <message>
        <source>Tạm dừng</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Tải tập tin</source>
        <translation>ファイルをダウンロード</translation>
    </message>
    <message>
        <source>Xem video online</source>
        <translation>オンラインで再生</translation>
    </message>
    <message>
        <source>Di chuyển lên đầu</source>
        <translation>先頭へ移動</translation>
    </message>
    <message>
        <source>Di chuyển lên</source>
        <translation>上へ移動</translation>
    </message>
    <message>
        <source>Di chuyển xuống</source>
        <translation>下へ移動</translation>
    </message>
    <message>
        <source>Di chuyển xuống cuối</source>
        <translation>末尾へ移動</translation>
    </message>
    <message>
        <source>Xóa</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Thông tin file</source>
        <translation>ファイル情報</translation>
    </message>
    <message>
        <source>Mở tập tin</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>Mở thư mục chứa tập tin</source>
        <translation>ファイルのあるフォルダーを開く</translation>
    </message>
    <message>
        <source>Tải lại</source>
        <translation>再ダウンロード</translation>
    </message>
    <message>
        <source>Thông tin</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Hãy chọn các tập tin để bắt đầu tải xuống</source>
        <translation>ダウンロードを開始するファイルを選択してください</translation>
    </message>
    <message>
        <source>Hãy chọn các tập tin cần tạm dừng tải xuống</source>
        <translation>ダウンロードを一時停止するファイルを選択してください</translation>
    </message>
    <message>
        <source>Xác nhận xóa</source>
        <translation>削除の確認</translation>
    </message>
    <message>
        <source>Bạn có chắc muốn xóa tập tin này không?</source>
        <translation>このファイルを一覧から削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>Thông báo</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Vui lòng chọn ít nhất một tập tin cần xoá</source>
        <translation>一覧から削除するファイルを 1 つ以上選択してください</translation>
    </message>
    <message>
        <source>Bạn phải &lt;b&gt;dừng tải xuống&lt;/b&gt; các tập tin đã chọn trước khi xóa</source>
        <translation>削除する前に、選択したファイルのダウンロードを&lt;b&gt;一時停止&lt;/b&gt;してください</translation>
    </message>
    <message>
        <source>Xác nhận tải lại</source>
        <translation>再ダウンロードの確認</translation>
    </message>
    <message>
        <source>Bạn có chắc muốn tải lại tập tin này không?
Sau khi bạn tải lại nếu tập tin tồn tại sẽ bị xóa.</source>
        <translation>このファイルを再ダウンロードしてもよろしいですか？
再ダウンロードすると、既存のファイルは削除されます。</translation>
    </message>
    <message>
        <source>Lỗi mở tập tin</source>
        <translation>ファイルを開けません</translation>
    </message>
    <message>
        <source>Tập tin bạn chọn không tồn tại</source>
        <translation>選択したファイルは存在しません</translation>
    </message>
    <message>
        <source>Lỗi mở thư mục</source>
        <translation>フォルダーを開けません</translation>
    </message>
    <message>
        <source>Thư mục bạn chọn không tồn tại</source>
        <translation>選択したフォルダーは存在しません</translation>
    </message>
    <message>
        <source>Lỗi</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Không đủ dung lượng trống để lưu danh sách tải xuống</source>
        <translation>ダウンロード一覧を保存するための空き容量が足りません</translation>
    </message>
    <message>
        <source>Lỗi lưu danh sách tải xuống</source>
        <translation>ダウンロード一覧の保存に失敗しました</translation>
    </message>
    <message>
        <source>Lỗi thông tin tải xuống: </source>
        <translation>ダウンロード一覧のエラー: </translation>
    </message>
    <message>
        <source>Danh sách các tập tin tải xuống bị lỗi
Vui lòng thêm lại vào danh sách</source>
        <translation>ダウンロード一覧が破損しています
もう一度一覧に追加してください</translation>
    </message>
    <message>
        <source>Chương trình không hỗ trợ mở loại định dạng của tập tin này</source>
        <translation>このプログラムはこの形式のファイルを開けません</translation>
    </message>
    <message>
        <source>View Online</source>
        <translation>オンライン再生中</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>%1 đã tải xong trong lúc chờ xác nhận nên không bị xóa: tập tin nằm trong trang &quot;Tập tin đã tải&quot;.</source>
        <translation>%1 は確認を待つ間にダウンロードが完了したため、削除されませんでした。「ダウンロード済み」ページにあります。</translation>
    </message>
    <message numerus="yes">
        <source>Tập tin sau đây đang được một chương trình khác hoặc một tải xuống khác ghi nên được giữ lại, không bị xóa:
%1
Khi tải lại, tải xuống sẽ chờ đến khi tập tin được ghi xong rồi tải tiếp từ phần đã có.</source>
        <translation>
            <numerusform>次のファイルは別のプログラムまたは別のダウンロードが書き込み中のため、削除せずに残しました:
%1
再ダウンロードは書き込みが終わるのを待ってから、既にある部分の続きをダウンロードします。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FormInfo</name>
    <message>
        <source>Đăng xuất</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Tài khoản:</source>
        <translation>アカウント:</translation>
    </message>
    <message>
        <source>Tài khoản</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>Mã thành viên:</source>
        <translation>会員ID:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Thời hạn dùng:</source>
        <translation>有効期限:</translation>
    </message>
    <message>
        <source>92 ngày</source>
        <translation>92日</translation>
    </message>
    <message>
        <source>Loại thành viên:</source>
        <translation>会員種別:</translation>
    </message>
    <message>
        <source>Click vào để mua VIP</source>
        <translation>クリックしてVIPを購入</translation>
    </message>
    <message>
        <source>Lượt tải còn lại:</source>
        <translation>残りダウンロード回数:</translation>
    </message>
    <message>
        <source>99 lượt</source>
        <translation>99回</translation>
    </message>
    <message>
        <source>File upload tối đa:</source>
        <translation>最大アップロードサイズ:</translation>
    </message>
    <message>
        <source>Upload size</source>
        <translation>アップロードサイズ</translation>
    </message>
    <message>
        <source>Điểm thưởng:</source>
        <translation>ボーナスポイント:</translation>
    </message>
    <message>
        <source>85 điểm</source>
        <translation>85ポイント</translation>
    </message>
    <message>
        <source>Tài khoản mở:</source>
        <translation>アカウント開設日:</translation>
    </message>
    <message>
        <source>12/12/2009</source>
        <translation>12/12/2009</translation>
    </message>
    <message>
        <source>Tổng file upload:</source>
        <translation>アップロード済みファイル数:</translation>
    </message>
    <message>
        <source>1000 file</source>
        <translation>1000ファイル</translation>
    </message>
    <message>
        <source>Tổng file download:</source>
        <translation>ダウンロード済みファイル数:</translation>
    </message>
    <message>
        <source>100 file</source>
        <translation>100ファイル</translation>
    </message>
    <message>
        <source>Kích hoạt tải trực tiếp</source>
        <translation>直接ダウンロードを有効にする</translation>
    </message>
    <message>
        <source>DL bảo đảm đã dùng:</source>
        <translation>セキュアストレージ使用量:</translation>
    </message>
    <message>
        <source>0.93GB</source>
        <translation>0.93GB</translation>
    </message>
    <message>
        <source>DL bảo đảm còn lại:</source>
        <translation>セキュアストレージ残り:</translation>
    </message>
    <message>
        <source>DL không bảo đảm đã dùng:</source>
        <translation>通常ストレージ使用量:</translation>
    </message>
    <message>
        <source>DL không bảo đảm còn lại:</source>
        <translation>通常ストレージ残り:</translation>
    </message>
    <message>
        <source>299GB</source>
        <translation>299GB</translation>
    </message>
    <message>
        <source>Tổng dung lượng của tài khoản:</source>
        <translation>アカウントの総容量:</translation>
    </message>
    <message>
        <source>300GB</source>
        <translation>300GB</translation>
    </message>
    <message>
        <source>Tổng traffic:</source>
        <translation>総トラフィック:</translation>
    </message>
    <message>
        <source>0 GB</source>
        <translation>0 GB</translation>
    </message>
    <message>
        <source>Traffic đã dùng:</source>
        <translation>使用済みトラフィック:</translation>
    </message>
    <message>
        <source>Traffic còn lại:</source>
        <translation>残りトラフィック:</translation>
    </message>
    <message>
        <source>&lt;a a href=&quot;/managerZidUdarDirectLink&quot;&gt;Quản lý Zidudar/Directlink&lt;/a&gt;</source>
        <translation>&lt;a a href=&quot;/managerZidUdarDirectLink&quot;&gt;Zidudar/Directlinkの管理&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>ストレージ</translation>
    </message>
    <message>
        <source>Forever</source>
        <translation>永久</translation>
    </message>
    <message>
        <source>Khách hàng trả sau</source>
        <translation>後払い顧客</translation>
    </message>
    <message>
        <source>Thành viên thường</source>
        <translation>一般会員</translation>
    </message>
    <message>
        <source>Không giới hạn</source>
        <translation>無制限</translation>
    </message>
    <message numerus="yes">
        <source>%n lượt</source>
        <translation>
            <numerusform>%n回</numerusform>
        </translation>
    </message>
    <message>
        <source>Vĩnh viễn</source>
        <translation>永久</translation>
    </message>
    <message numerus="yes">
        <source>%n điểm</source>
        <translation>
            <numerusform>%nポイント</numerusform>
        </translation>
    </message>
    <message>
        <source>Lỗi </source>
        <translation>エラー </translation>
    </message>
</context>
<context>
    <name>FormManage</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Tạo thư mục</source>
        <translation>新しいフォルダー</translation>
    </message>
    <message>
        <source>Di chuyển</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Cập nhật</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Xóa</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Tải lên</source>
        <translation>アップロード</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>読み込み中...</translation>
    </message>
    <message>
        <source>FOLDER</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>ホーム</translation>
    </message>
    <message>
        <source>F2</source>
        <comment>&amp;Rename</comment>
        <translation>F2</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <comment>&amp;Download</comment>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Tên tập tin</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Dung lượng</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Lần tải</source>
        <translation>ダウンロード数</translation>
    </message>
    <message>
        <source>Ngày tạo</source>
        <translation>作成日</translation>
    </message>
    <message>
        <source>Đường dẫn</source>
        <translation>リンク</translation>
    </message>
    <message>
        <source>Lỗi </source>
        <translation>エラー </translation>
    </message>
    <message>
        <source>dd/MM/yyyy</source>
        <translation>yyyy/MM/dd</translation>
    </message>
    <message>
        <source>Lỗi kết nối mạng !</source>
        <translation>ネットワーク接続エラー</translation>
    </message>
    <message>
        <source>Duong dan hay tren </source>
        <translation>おすすめのリンク: </translation>
    </message>
    <message>
        <source>Sửa tên</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>Tạo mật khẩu</source>
        <translation>パスワードを設定</translation>
    </message>
    <message>
        <source>Đổi mật khẩu</source>
        <translation>パスワードを変更</translation>
    </message>
    <message>
        <source>Tải Lên</source>
        <translation>アップロード</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Tải xuống</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Sao chép links</source>
        <translation>リンクをコピー</translation>
    </message>
    <message>
        <source>Gửi link cho bạn bè</source>
        <translation>リンクを友達に送信</translation>
    </message>
    <message>
        <source>Giữ bảo đảm file</source>
        <translation>ファイルを保護</translation>
    </message>
    <message>
        <source>Không bảo đảm file</source>
        <translation>ファイルの保護を解除</translation>
    </message>
    <message>
        <source>Bật Directlink</source>
        <translation>ダイレクトリンクを有効にする</translation>
    </message>
    <message>
        <source>Tắt Directlink</source>
        <translation>ダイレクトリンクを無効にする</translation>
    </message>
    <message>
        <source>Bạn chưa chọn file</source>
        <translation>ファイルが選択されていません。</translation>
    </message>
    <message>
        <source>Lỗi</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Thông báo</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Bạn có muốn xóa file ?</source>
        <translation>ファイルを削除しますか？</translation>
    </message>
    <message>
        <source>Bạn là thành viên thường nên không thực hiện được chức năng này.</source>
        <translation>一般会員はこの機能を使用できません。</translation>
    </message>
    <message>
        <source>Thư mục mặc định Music, Photos không được phép tải về!</source>
        <translation>既定のフォルダー Music と Photos はダウンロードできません。</translation>
    </message>
    <message>
        <source>Độ dài tối đa là 100 kí tự</source>
        <translation>名前は 100 文字以内にしてください。</translation>
    </message>
    <message>
        <source>Tên tập tin không được phép rỗng.</source>
        <translation>ファイル名を空にすることはできません。</translation>
    </message>
    <message>
        <source>Tên tập tin không được chứa kí tự đặt biệt: </source>
        <translation>ファイル名に次の特殊文字は使用できません: </translation>
    </message>
    <message>
        <source>Mục đã chọn không có đường dẫn nên không thực hiện được chức năng này.</source>
        <translation>選択した項目にはリンクがないため、この機能は使えません。</translation>
    </message>
</context>
<context>
    <name>FormUpload</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Tập tin đã tải</source>
        <translation>アップロード済み</translation>
    </message>
    <message>
        <source>Tên file</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Dung lượng</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Đường dẫn</source>
        <translation>リンク</translation>
    </message>
    <message>
        <source>Thuộc thư mục</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Tiến trình tải lên</source>
        <translation>アップロード中</translation>
    </message>
    <message>
        <source>Tạo mới</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>Bắt đầu</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Tạm ngưng</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Xóa</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Bắt đầu tất cả</source>
        <translation>すべて開始</translation>
    </message>
    <message>
        <source>Tạm dừng tất cả</source>
        <translation>すべて一時停止</translation>
    </message>
    <message>
        <source>Tập tin</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Trạng thái</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Tiến trình</source>
        <translation>進行状況</translation>
    </message>
    <message>
        <source>Tốc độ</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Kết thúc</source>
        <translation>残り時間</translation>
    </message>
    <message>
        <source>Tạm dừng</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Tải lên</source>
        <translation>アップロード</translation>
    </message>
    <message>
        <source>Di chuyển lên đầu</source>
        <translation>先頭へ移動</translation>
    </message>
    <message>
        <source>Di chuyển lên</source>
        <translation>上へ移動</translation>
    </message>
    <message>
        <source>Di chuyển xuống</source>
        <translation>下へ移動</translation>
    </message>
    <message>
        <source>Di chuyển xuống cuối</source>
        <translation>末尾へ移動</translation>
    </message>
    <message>
        <source>Tải tập tin về máy</source>
        <translation>このコンピューターにダウンロード</translation>
    </message>
    <message>
        <source>Copy links</source>
        <translation>リンクをコピー</translation>
    </message>
    <message>
        <source>Thông tin</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Hãy chọn các tập tin để bắt đầu tải lên</source>
        <translation>アップロードを開始するファイルを選択してください</translation>
    </message>
    <message>
        <source>Hãy chọn các file cần tạm dừng tải lên</source>
        <translation>アップロードを一時停止するファイルを選択してください</translation>
    </message>
    <message>
        <source>Thông báo</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Vui lòng chọn ít nhất một tập tin cần xoá </source>
        <translation>一覧から削除するファイルを 1 つ以上選択してください </translation>
    </message>
    <message>
        <source>Bạn phải &lt;b&gt;dừng tải lên&lt;/b&gt; các tập tin đã chọn trước khi xóa</source>
        <translation>一覧から削除する前に、選択したファイルの&lt;b&gt;アップロードを一時停止&lt;/b&gt;してください</translation>
    </message>
    <message>
        <source>Xác nhận xóa</source>
        <translation>削除の確認</translation>
    </message>
    <message>
        <source>Bạn có chắc muốn xóa tập tin này không?</source>
        <translation>このファイルを一覧から削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>Lỗi mở tập tin</source>
        <translation>ファイルを開くエラー</translation>
    </message>
    <message>
        <source>Tập tin bạn chọn không tồn tại</source>
        <translation>選択したファイルは存在しません</translation>
    </message>
    <message>
        <source>Lỗi</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Không đủ dung lượng trống để lưu thông tin tải lên</source>
        <translation>アップロード一覧を保存する空き容量が足りません</translation>
    </message>
    <message>
        <source>Lỗi lưu thông tin tải lên</source>
        <translation>アップロード一覧の保存エラー</translation>
    </message>
    <message>
        <source>Lỗi thông tin tải lên: </source>
        <translation>アップロード一覧のエラー: </translation>
    </message>
    <message>
        <source>Danh sách các tập tin tải lên bị lỗi
Vui lòng thêm lại vào danh sách</source>
        <translation>アップロード一覧が壊れています
ファイルをもう一度一覧に追加してください</translation>
    </message>
    <message>
        <source>%1 đã tải lên xong trong lúc chờ xác nhận nên không bị xóa: tập tin nằm trong trang &quot;Tập tin đã tải&quot;.</source>
        <translation>%1 は確認を待つ間にアップロードが完了したため、削除されませんでした。「アップロード済み」ページにあります。</translation>
    </message>
</context>
<context>
    <name>LoginForm</name>
    <message>
        <source>Đăng nhập Brisko Tool</source>
        <translation>Brisko Tool にログイン</translation>
    </message>
    <message>
        <source>&lt;style&gt;a { color: #18517a; }&lt;/style&gt;Nếu bạn chưa có tài khoản, vui lòng &lt;a href=&quot;%1/signup&quot;&gt;đăng ký&lt;/a&gt; tại đây</source>
        <translation>&lt;style&gt;a { color: #18517a; }&lt;/style&gt;アカウントをお持ちでない方は、こちらで&lt;a href=&quot;%1/signup&quot;&gt;登録&lt;/a&gt;してください</translation>
    </message>
    <message>
        <source>&lt;style&gt;a { color: #18517a; }&lt;/style&gt;&lt;a href=&quot;%1/forgot&quot;&gt;Quên mật khẩu?&lt;/a&gt;</source>
        <translation>&lt;style&gt;a { color: #18517a; }&lt;/style&gt;&lt;a href=&quot;%1/forgot&quot;&gt;パスワードをお忘れですか?&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Ghi nhớ</source>
        <translation>パスワード保存</translation>
    </message>
    <message>
        <source>Thư điện tử</source>
        <translation>メールアドレス</translation>
    </message>
    <message>
        <source>Đăng nhập</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>Thoát</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Tự động đăng nhập</source>
        <translation>自動ログイン</translation>
    </message>
    <message>
        <source>Mật khẩu</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>&lt;style&gt;a { color: #18517a; }&lt;/style&gt;&lt;a href=&quot;/option&quot;&gt;Tùy chọn&lt;/a&gt;</source>
        <translation>&lt;style&gt;a { color: #18517a; }&lt;/style&gt;&lt;a href=&quot;/option&quot;&gt;設定&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Loading....</source>
        <translation>読み込み中....</translation>
    </message>
    <message>
        <source>1.0.0</source>
        <translation>1.0.0</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>読み込み中...</translation>
    </message>
    <message>
        <source>&lt;b&gt;Đang kiểm tra phiên bản mới&lt;/b&gt;</source>
        <translation>&lt;b&gt;新しいバージョンを確認しています&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Kết nối mạng bị lỗi 
</source>
        <translation>ネットワーク接続に失敗しました 
</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>MainWindow</source>
        <translation>Brisko Tool</translation>
    </message>
    <message>
        <source>Tải xuống: %1</source>
        <translation>ダウンロード: %1</translation>
    </message>
    <message>
        <source>Tải lên: %1</source>
        <translation>アップロード: %1</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Tải lên</source>
        <translation>アップロード</translation>
    </message>
    <message>
        <source>Tải xuống</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Quản lý file</source>
        <translation>ファイル管理</translation>
    </message>
    <message>
        <source>Thông tin</source>
        <translation>アカウント情報</translation>
    </message>
    <message>
        <source>Tìm nội dung</source>
        <translation>コンテンツ検索</translation>
    </message>
    <message>
        <source>Tài &amp;khoản</source>
        <translation>アカウント(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Công cụ</source>
        <translation>ツール(&amp;T)</translation>
    </message>
    <message>
        <source>T&amp;rợ giúp</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Tạ&amp;o mới</source>
        <translation>新規登録(&amp;N)…</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>&amp;Brisko</source>
        <translation>Brisko Tool について(&amp;A)</translation>
    </message>
    <message>
        <source>Tùy &amp;chỉnh</source>
        <translation>設定(&amp;S)</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Đăng &amp;xuất</source>
        <translation>ログアウト(&amp;L)</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>&amp;Thoát</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>Xem &amp;thông tin</source>
        <translation>アカウント情報(&amp;I)</translation>
    </message>
    <message>
        <source>Shift+X</source>
        <translation>Shift+X</translation>
    </message>
    <message>
        <source>Hướng dẫn sử dụng</source>
        <translation>使い方</translation>
    </message>
    <message>
        <source>Nhập link từ file...</source>
        <translation>ファイルからリンクを読み込む...</translation>
    </message>
    <message>
        <source>Nhập link download Brisko từ file văn bản</source>
        <translation>テキストファイルから Brisko のダウンロードリンクを読み込む</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Dán đường dẫn</source>
        <translation>リンクを貼り付け</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <comment>&amp;Upload</comment>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Mở chương trình</source>
        <translation>Brisko Tool を開く</translation>
    </message>
    <message>
        <source>Đóng chương trình</source>
        <translation>Brisko Tool を終了</translation>
    </message>
    <message>
        <source>Chọn tập tin</source>
        <translation>ファイルを選択</translation>
    </message>
    <message>
        <source>Txt file(*.txt)</source>
        <translation>テキストファイル (*.txt)</translation>
    </message>
    <message>
        <source>Tiến trình tải xuống</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Hoàn thành: </source>
        <translation>完了: </translation>
    </message>
    <message>
        <source>Tiến trình tải lên</source>
        <translation>アップロード</translation>
    </message>
    <message>
        <source>Thông tin</source>
        <comment>about the program</comment>
        <translation>バージョン情報</translation>
    </message>
</context>
<context>
    <name>MediaPlayerInfo</name>
    <message>
        <source>Đang tải trình xem phim %1</source>
        <translation>動画プレーヤー %1 をダウンロードしています</translation>
    </message>
</context>
<context>
    <name>Popup_rss_SetDownloadFolder</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Thư mục tải xuống</source>
        <translation>ダウンロードフォルダー</translation>
    </message>
    <message>
        <source>Tên thể loại:</source>
        <translation>カテゴリー:</translation>
    </message>
    <message>
        <source>Chọn</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Đồng ý</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Chọn thư mục tải xuống</source>
        <translation>ダウンロードフォルダーを選択</translation>
    </message>
    <message>
        <source>Thông báo</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Bạn vui lòng chọn đường dẫn để lưu tập tin tải xuống</source>
        <translation>ダウンロードしたファイルの保存先を選択してください</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Login error! (%1)</source>
        <translation>ログインエラー (%1)</translation>
    </message>
    <message>
        <source>Thoát!</source>
        <translation>終了の確認</translation>
    </message>
    <message>
        <source>Bạn có chắc muốn thoát khỏi chương trình?</source>
        <translation>プログラムを終了してもよろしいですか？</translation>
    </message>
    <message>
        <source>Lỗi (%1)</source>
        <translation>エラー (%1)</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Tạo thư mục thất bại. Bạn vui lòng kiểm tra lại đường dẫn &lt;b&gt;%1&lt;/b&gt;.</source>
        <translation>フォルダーを作成できませんでした。パス &lt;b&gt;%1&lt;/b&gt; を確認してください。</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Vui lòng nhập đường dẫn tải xuống của brisko.</source>
        <translation>Brisko のダウンロードリンクを入力してください。</translation>
    </message>
    <message>
        <source>Vui lòng chọn đường dẫn thư mục!</source>
        <translation>フォルダーを選択してください。</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Nhập tên cho tập tin.</source>
        <translation>ファイル名を入力してください。</translation>
    </message>
    <message>
        <source>Chọn thư mục lưu trữ tập tin.</source>
        <translation>ファイルの保存先フォルダーを選択してください。</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Tập tin đã tồn tại, không thể đổi tên tập tin.</source>
        <translation>同じ名前のファイルが既に存在するため、名前を変更できません。</translation>
    </message>
    <message>
        <source>Tập tin %1 đã tồn tại, không thể đổi tên tập tin.</source>
        <translation>ファイル %1 は既に存在するため、名前を変更できません。</translation>
    </message>
    <message>
        <source>Tạo thư mục thất bại. Bạn vui lòng kiểm tra lại đường dẫn.</source>
        <translation>フォルダーを作成できませんでした。パスを確認してください。</translation>
    </message>
    <message>
        <source>Tập tin %1 đang được tải, không thể đổi tên hay chuyển tập tin.</source>
        <translation>%1 はダウンロード中のため、名前の変更や移動はできません。</translation>
    </message>
    <message>
        <source>Không đổi tên hay chuyển được tập tin %1 thành %2.</source>
        <translation>ファイル %1 を %2 に名前変更または移動できませんでした。</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>アップロード</translation>
    </message>
    <message>
        <source>Vui lòng xác nhận đồng ý các điều khoản của Brisko.</source>
        <translation>Brisko の利用規約への同意を確認してください。</translation>
    </message>
    <message>
        <source>Tập tin &quot;%1&quot; không tồn tại</source>
        <translation>ファイル &quot;%1&quot; は存在しません</translation>
    </message>
    <message>
        <source>Tập tin &quot;%1&quot; rỗng</source>
        <translation>ファイル &quot;%1&quot; は空です</translation>
    </message>
    <message>
        <source>Lỗi tập tin</source>
        <translation>ファイルエラー</translation>
    </message>
    <message>
        <source>Vui lòng chọn file cần upload.</source>
        <translation>アップロードするファイルを選択してください。</translation>
    </message>
    <message>
        <source>Lỗi!</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Cảnh báo!</source>
        <translation>警告</translation>
    </message>
    <message>
        <source> Tổng Quát</source>
        <translation> 一般</translation>
    </message>
    <message>
        <source> Tác vụ tải lên</source>
        <translation> アップロード</translation>
    </message>
    <message>
        <source> Tác vụ tải xuống</source>
        <translation> ダウンロード</translation>
    </message>
    <message>
        <source> Kết nối</source>
        <translation> 接続</translation>
    </message>
    <message>
        <source>Không khởi động lại được chương trình. Bạn hãy tự mở lại chương trình.</source>
        <translation>プログラムを再起動できませんでした。手動でもう一度起動してください。</translation>
    </message>
    <message>
        <source>Tên thư mục không được đặt là khoảng trắng.</source>
        <translation>フォルダー名を空白だけにすることはできません。</translation>
    </message>
    <message>
        <source>Bạn chưa nhập tên thư mục</source>
        <translation>フォルダー名を入力してください。</translation>
    </message>
    <message>
        <source>Đăng xuất!</source>
        <translation>ログアウトの確認</translation>
    </message>
    <message>
        <source>Bạn có chắc muốn đăng xuất ?</source>
        <translation>ログアウトしてもよろしいですか？</translation>
    </message>
    <message>
        <source>Brisko Tool đang chạy nhưng không trả lời, nên không mở thêm được (tệp khóa %1).
Hãy đợi một lát rồi mở lại chương trình, hoặc đóng bản đang chạy.</source>
        <translation>Brisko Tool は実行中ですが応答しないため、もう一度開くことができません (ロックファイル %1)。
しばらく待ってからプログラムをもう一度開くか、実行中のプログラムを閉じてください。</translation>
    </message>
    <message>
        <source>Bản đang chạy là tiến trình số %1.</source>
        <translation>実行中のコピーはプロセス %1 です。</translation>
    </message>
    <message>
        <source>Tập tin tùy chỉnh bị lỗi hoặc không đọc được:
%1
Các tùy chỉnh đọc được vẫn được giữ, các tùy chỉnh khác trở về mặc định. Tập tin cũ được giữ lại bên cạnh, tên có thêm đuôi &quot;.damaged&quot;.</source>
        <translation>設定ファイルが壊れているか、読み込めませんでした：
%1
読み込めた設定はそのまま残り、それ以外の設定は既定値に戻りました。元のファイルは名前に「.damaged」を付けて同じ場所に残してあります。</translation>
    </message>
    <message>
        <source>Brisko Tool không thể chạy: ở chỗ của tệp khóa có một thư mục không trống
%1
Hãy di chuyển hoặc xóa thư mục đó, rồi mở lại chương trình.</source>
        <translation>Brisko Tool を実行できません: ロックファイルの場所に空でないフォルダーがあります
%1
そのフォルダーを移動するか削除してから、プログラムをもう一度開いてください。</translation>
    </message>
    <message>
        <source>không phải là tập tin thường</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>tập tin quá lớn</source>
        <translation>ファイルが大きすぎます</translation>
    </message>
    <message>
        <source>Brisko Tool không thể chạy: ở chỗ của tệp khóa có một tệp hoặc thư mục của người dùng khác
%1
Hãy di chuyển hoặc xóa nó (có thể cần quyền quản trị), rồi mở lại chương trình.</source>
        <translation>Brisko Tool を実行できません: ロックファイルの場所に別のユーザーのファイルまたはフォルダーがあります
%1
それを移動するか削除してから (管理者権限が必要な場合があります)、プログラムをもう一度開いてください。</translation>
    </message>
    <message>
        <source>Brisko Tool đang đóng bản đang chạy.
Chương trình sẽ mở ngay khi bản đó đóng xong.</source>
        <translation>実行中の Brisko Tool を終了しています。
終了し次第、プログラムが開きます。</translation>
    </message>
    <message>
        <source>Brisko Tool đang chạy dưới người dùng %1 với chính các tập tin của bạn (tệp khóa %2), nên không mở thêm được và không chuyển được liên kết sang bản đó.
Hãy đóng bản của người dùng %1 (có thể là bản đã mở bằng sudo), rồi mở lại chương trình.</source>
        <translation>Brisko Tool がユーザー %1 として、あなたのファイル (ロックファイル %2) を使って実行中のため、もう一つ開くことも、そちらへリンクを渡すこともできません。
ユーザー %1 のコピー (sudo で開いたものかもしれません) を閉じてから、プログラムを開き直してください。</translation>
    </message>
    <message>
        <source>Brisko Tool không thể chạy: các thư mục của bạn không giữ được tệp khóa, và chỗ dành cho tệp khóa thay thế %1 đã bị người dùng %2 chiếm trước.
Hãy xóa nó (có thể cần quyền quản trị), chẳng hạn bằng lệnh:
%3
rồi mở lại chương trình.</source>
        <translation>Brisko Tool を実行できません: あなたのフォルダーにはロックファイルを置けず、代わりのロックファイルの場所 %1 はユーザー %2 に先に使われています。
次のようなコマンドでそれを削除してください (管理者権限が必要な場合があります):
%3
その後、プログラムを開き直してください。</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Thư mục không tồn tại, bạn có muốn tạo thư mục này không?</source>
        <translation>フォルダーが存在しません。作成しますか？</translation>
    </message>
    <message>
        <source>Logout error!</source>
        <translation>ログアウトエラー</translation>
    </message>
    <message>
        <source>Một lần khởi động khác đang thay chỗ của tệp khóa.</source>
        <translation>別の起動がロックファイルの場所を入れ替え続けています。</translation>
    </message>
    <message>
        <source>Brisko Tool không thể chạy: các thư mục của bạn không giữ được tệp khóa, và ở chỗ dành cho tệp khóa thay thế %1 có một tệp hoặc thư mục của chính bạn, không phải thư mục riêng (chỉ mình bạn vào được) mà chương trình cần.
Hãy xóa nó, chẳng hạn bằng lệnh:
%2
rồi mở lại chương trình.</source>
        <translation>Brisko Tool を実行できません: あなたのフォルダーにはロックファイルを置けず、代わりのロックファイルの場所 %1 には、プログラムが必要とする専用フォルダー（あなただけが入れるもの）ではない、あなた自身のファイルまたはフォルダーがあります。
次のようなコマンドで削除してから:
%2
プログラムをもう一度開いてください。</translation>
    </message>
    <message>
        <source>không rõ</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>Brisko Tool không thể chạy: tệp khóa %1 đang bị một tiến trình của người dùng %2 giữ: tiến trình số %3, lệnh &quot;%4&quot;. Tiến trình đó không nhận liên kết, nên không mở thêm được và không chuyển được liên kết sang nó.
Hãy đóng tiến trình đó (hoặc đợi nó xong), rồi mở lại chương trình.</source>
        <translation>Brisko Tool を実行できません: ロックファイル %1 をユーザー %2 のプロセスが保持しています: プロセス番号 %3、コマンド「%4」。そのプロセスはリンクを受け取らないため、もう一つ開くことも、リンクを渡すこともできません。
そのプロセスを終了してから（または終わるのを待ってから）、プログラムをもう一度開いてください。</translation>
    </message>
    <message>
        <source>Brisko Tool không thể chạy: tệp khóa %1 là của người dùng %2 và có thể đang được một bản Brisko Tool của người dùng đó giữ, nhưng từ đây không thấy được ai giữ nó (chẳng hạn khi chương trình chạy trong một container hay hộp cát có danh sách tiến trình riêng).
Nếu bản của người dùng %2 đang chạy, hãy đóng nó. Nếu không có bản nào chạy, hãy xóa tệp khóa đó, chẳng hạn bằng lệnh:
%3
rồi mở lại chương trình.</source>
        <translation>Brisko Tool を実行できません: ロックファイル %1 はユーザー %2 のもので、そのユーザーの Brisko Tool が保持しているかもしれませんが、ここからは誰が保持しているか見えません（たとえば、独自のプロセス一覧を持つコンテナーやサンドボックスの中でプログラムを実行している場合）。
ユーザー %2 の Brisko Tool が実行中なら、それを閉じてください。実行中のものがなければ、次のようなコマンドでそのロックファイルを削除してから:
%3
プログラムをもう一度開いてください。</translation>
    </message>
    <message>
        <source>thư mục nhà</source>
        <translation>ホームフォルダー</translation>
    </message>
    <message>
        <source>thư mục dữ liệu</source>
        <translation>データフォルダー</translation>
    </message>
    <message>
        <source>thư mục bộ nhớ đệm</source>
        <translation>キャッシュフォルダー</translation>
    </message>
    <message>
        <source>thư mục chạy, XDG_RUNTIME_DIR</source>
        <translation>ランタイムフォルダー、XDG_RUNTIME_DIR</translation>
    </message>
    <message>
        <source>thư mục tạm, TMPDIR</source>
        <translation>一時フォルダー、TMPDIR</translation>
    </message>
    <message>
        <source>tệp cấp quyền màn hình, XAUTHORITY</source>
        <translation>画面の認証ファイル、XAUTHORITY</translation>
    </message>
    <message>
        <source>%1 (%2) thuộc về người dùng %3</source>
        <translation>%1（%2）はユーザー %3 のものです</translation>
    </message>
    <message>
        <source>Brisko Tool không thể chạy: tệp khóa %1 đang bị một tiến trình giữ, nhưng từ đây không xem được đó là tiến trình nào (chẳng hạn tiến trình của người dùng khác). Tiến trình đó không nhận liên kết, nên không mở thêm được và không chuyển được liên kết sang nó.
Hãy đóng tiến trình đó (hoặc đợi nó xong), rồi mở lại chương trình.</source>
        <translation>Brisko Tool を実行できません: ロックファイル %1 をあるプロセスが保持していますが、ここからはそれがどのプロセスか見ることができません (たとえば別のユーザーのプロセス)。そのプロセスはリンクを受け取らないため、もう一つ開くことも、リンクを渡すこともできません。
そのプロセスを終了してから（または終わるのを待ってから）、プログラムをもう一度開いてください。</translation>
    </message>
    <message>
        <source>Không giữ lại được tập tin cũ %1 bên cạnh nó: mọi chỗ dành cho nó, từ %2 đến %3, đều đã có thứ không phải tập tin. Hãy di chuyển hoặc xóa bớt chúng.</source>
        <translation>古いファイル %1 をその横に残せませんでした。そのための場所（%2 から %3 まで）はすべてファイルではないもので埋まっています。そのいくつかを移動するか削除してください。</translation>
    </message>
    <message>
        <source>Không giữ lại được tập tin cũ %1 bên cạnh nó.</source>
        <translation>古いファイル %1 をその横に残せませんでした。</translation>
    </message>
    <message>
        <source>Tập tin %1 thuộc về người dùng %2, bạn không đọc được nó.</source>
        <translation>ファイル %1 はユーザー %2 のもので、あなたには読めません。</translation>
    </message>
    <message>
        <source>Thư mục %1 thuộc về người dùng %2, bạn không mở được nó.</source>
        <translation>フォルダー %1 はユーザー %2 のもので、あなたには開けません。</translation>
    </message>
    <message>
        <source>Thư mục %1 của bạn không cho chính bạn mở nó.</source>
        <translation>あなたのフォルダー %1 は、あなた自身にも開けない設定になっています。</translation>
    </message>
    <message>
        <source>Hệ thống tệp chứa thư mục %1 không hỗ trợ khóa tệp.</source>
        <translation>フォルダー %1 のあるファイルシステムはファイルロックに対応していません。</translation>
    </message>
    <message>
        <source>Hãy bật dịch vụ khóa tệp của hệ thống tệp đó (với NFS là dịch vụ khóa của nó).</source>
        <translation>そのファイルシステムのファイルロックサービス（NFS ではそのロックサービス）を有効にしてください。</translation>
    </message>
    <message>
        <source>Hãy đợi một lát.</source>
        <translation>しばらく待ってください。</translation>
    </message>
    <message>
        <source>Brisko Tool không thể chạy: không tạo được tệp khóa ở thư mục nào trong số:
%1
%2
%3 Sau đó, hãy mở lại chương trình.</source>
        <translation>Brisko Tool を実行できません。次のどのフォルダーにもロックファイルを作れませんでした:
%1
%2
%3その後、プログラムをもう一度開いてください。</translation>
    </message>
    <message>
        <source>Không lưu được tùy chỉnh vào %1.
%2
Các thay đổi sẽ mất khi chương trình khởi động lại.</source>
        <translation>設定を %1 に保存できませんでした。
%2
プログラムを再起動すると変更は失われます。</translation>
    </message>
    <message>
        <source>Danh sách tải xuống</source>
        <translation>ダウンロード一覧</translation>
    </message>
    <message>
        <source>Danh sách tải lên</source>
        <translation>アップロード一覧</translation>
    </message>
    <message>
        <source>Danh sách thể loại tải xuống tự động</source>
        <translation>自動ダウンロードするカテゴリーの一覧</translation>
    </message>
    <message>
        <source>Tập tin tùy chỉnh</source>
        <translation>設定ファイル</translation>
    </message>
    <message>
        <source>%1 %2 thuộc về người dùng %3 (có thể do một lần mở chương trình bằng sudo), nên Brisko Tool không đọc được nó.</source>
        <translation>%1 %2 はユーザー %3 のもので（sudo でプログラムを開いたためかもしれません）、Brisko Tool はそれを読めません。</translation>
    </message>
    <message>
        <source>Lần đăng nhập này bắt đầu với danh sách trống và không ghi gì vào tập tin đó, để các dòng trong đó được giữ nguyên; những gì thêm vào danh sách lần này sẽ không được lưu.</source>
        <translation>今回のログインは空の一覧で始まり、そのファイルには何も書き込まないので、中の行はそのまま残ります。今回一覧に追加したものは保存されません。</translation>
    </message>
    <message>
        <source>Lần chạy này không tải tự động thể loại nào trong đó và không ghi gì vào tập tin đó, để nó được giữ nguyên.</source>
        <translation>今回はその中のカテゴリーを自動ダウンロードせず、そのファイルには何も書き込まないので、ファイルはそのまま残ります。</translation>
    </message>
    <message>
        <source>Lần chạy này dùng các tùy chỉnh mặc định và không ghi gì vào tập tin đó, để nó được giữ nguyên.</source>
        <translation>今回は既定の設定で実行し、そのファイルには何も書き込まないので、ファイルはそのまま残ります。</translation>
    </message>
    <message>
        <source>Hãy trả tập tin lại cho bạn, chẳng hạn bằng lệnh:
%1
rồi đăng nhập lại.</source>
        <translation>次のようなコマンドでファイルを自分のものに戻してから:
%1
もう一度ログインしてください。</translation>
    </message>
    <message>
        <source>Hãy trả tập tin lại cho bạn, chẳng hạn bằng lệnh:
%1
rồi mở lại chương trình.</source>
        <translation>次のようなコマンドでファイルを自分のものに戻してから:
%1
プログラムをもう一度開いてください。</translation>
    </message>
    <message>
        <source>Hãy trả thư mục đó và mọi thứ trong nó lại cho bạn, chẳng hạn bằng lệnh:
%1
rồi đăng nhập lại.</source>
        <translation>次のようなコマンドでそのフォルダーと中のものすべてを自分のものに戻してから:
%1
もう一度ログインしてください。</translation>
    </message>
    <message>
        <source>Hãy trả thư mục đó và mọi thứ trong nó lại cho bạn, chẳng hạn bằng lệnh:
%1
rồi mở lại chương trình.</source>
        <translation>次のようなコマンドでそのフォルダーと中のものすべてを自分のものに戻してから:
%1
プログラムをもう一度開いてください。</translation>
    </message>
    <message>
        <source>Hãy cho phép chính bạn mở thư mục đó, chẳng hạn bằng lệnh:
%1
rồi đăng nhập lại.</source>
        <translation>次のようなコマンドでそのフォルダーを自分で開けるようにしてから:
%1
もう一度ログインしてください。</translation>
    </message>
    <message>
        <source>Hãy cho phép chính bạn mở thư mục đó, chẳng hạn bằng lệnh:
%1
rồi mở lại chương trình.</source>
        <translation>次のようなコマンドでそのフォルダーを自分で開けるようにしてから:
%1
プログラムをもう一度開いてください。</translation>
    </message>
    <message>
        <source>Ổ đĩa chứa thư mục %1 đã đầy.</source>
        <translation>フォルダー %1 のあるディスクがいっぱいです。</translation>
    </message>
    <message>
        <source>Hãy giải phóng chỗ trống trên ổ đĩa đó.</source>
        <translation>そのディスクの空き領域を増やしてください。</translation>
    </message>
    <message>
        <source>Bạn đã dùng hết hạn mức dung lượng (quota) của mình trên ổ đĩa chứa thư mục %1.</source>
        <translation>フォルダー %1 のあるディスクで、あなたの使用容量の上限（クォータ）に達しました。</translation>
    </message>
    <message>
        <source>Hãy xóa bớt tập tin của bạn trên ổ đĩa đó, hoặc nhờ người quản trị tăng hạn mức.</source>
        <translation>そのディスク上の自分のファイルをいくつか削除するか、管理者に上限を引き上げてもらってください。</translation>
    </message>
    <message>
        <source>Ổ đĩa chứa thư mục %1 chỉ cho phép đọc.</source>
        <translation>フォルダー %1 のあるディスクは読み取り専用です。</translation>
    </message>
    <message>
        <source>Hãy cho phép ghi vào ổ đĩa đó (chẳng hạn gắn lại nó ở chế độ đọc-ghi).</source>
        <translation>そのディスクに書き込めるようにしてください（例えば読み書き可能でマウントし直します）。</translation>
    </message>
    <message>
        <source>Bạn không có quyền ghi vào thư mục %1.</source>
        <translation>フォルダー %1 に書き込む権限がありません。</translation>
    </message>
    <message>
        <source>Hãy kiểm tra quyền ghi của thư mục đó.</source>
        <translation>そのフォルダーの書き込み権限を確認してください。</translation>
    </message>
    <message>
        <source>Thư mục %1 không có và không tạo được.</source>
        <translation>フォルダー %1 がなく、作ることもできません。</translation>
    </message>
    <message>
        <source>Hãy kiểm tra thư mục đó và các thư mục chứa nó.</source>
        <translation>そのフォルダーとその上のフォルダーを確認してください。</translation>
    </message>
    <message>
        <source>Ổ đĩa chứa thư mục %1 báo lỗi khi đọc hoặc ghi.</source>
        <translation>フォルダー %1 のあるディスクで読み書きのエラーが起きました。</translation>
    </message>
    <message>
        <source>Hãy kiểm tra ổ đĩa đó.</source>
        <translation>そのディスクを確認してください。</translation>
    </message>
    <message>
        <source>Đã có quá nhiều tệp đang mở.</source>
        <translation>開いているファイルが多すぎます。</translation>
    </message>
    <message>
        <source>Hãy đóng bớt chương trình khác.</source>
        <translation>ほかのプログラムをいくつか閉じてください。</translation>
    </message>
    <message>
        <source>Hệ thống báo lỗi %1 (số %2) khi ghi vào thư mục %3.</source>
        <translation>フォルダー %3 への書き込みでシステムがエラー %1（番号 %2）を報告しました。</translation>
    </message>
    <message>
        <source>Hãy kiểm tra thư mục đó.</source>
        <translation>そのフォルダーを確認してください。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>two sentences, one after the other</comment>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>thư mục tùy chỉnh</source>
        <translation>設定フォルダー</translation>
    </message>
    <message>
        <source>thư mục tự khởi động</source>
        <translation>自動起動フォルダー</translation>
    </message>
    <message>
        <source>thư mục chứa %1</source>
        <translation>%1 を含むフォルダー</translation>
    </message>
    <message>
        <source>%1 (%2) là của root, nhưng nhóm %3 có quyền ghi vào đó</source>
        <translation>%1（%2）は root のものですが、グループ %3 が書き込めます</translation>
    </message>
    <message>
        <source>%1 (%2) là của root, nhưng người dùng %3 có quyền ghi vào đó</source>
        <translation>%1（%2）は root のものですが、ユーザー %3 が書き込めます</translation>
    </message>
    <message>
        <source>%1 (%2) là của root, nhưng mọi người dùng đều có quyền ghi vào đó</source>
        <translation>%1（%2）は root のものですが、すべてのユーザーが書き込めます</translation>
    </message>
    <message>
        <source>Brisko Tool không chạy dưới người dùng root trong phiên làm việc của người dùng khác. Những chỗ chương trình sẽ dùng không phải của riêng root:</source>
        <translation>Brisko Tool は他のユーザーのセッションでは root として実行しません。プログラムが使う場所が root だけのものではありません:</translation>
    </message>
    <message>
        <source>Brisko Tool không chạy dưới người dùng root ở những chỗ người dùng khác có quyền ghi vào:</source>
        <translation>Brisko Tool は他のユーザーが書き込める場所では root として実行しません:</translation>
    </message>
    <message>
        <source>Người có quyền ghi ở đó có thể thay mọi tập tin trong đó bất cứ lúc nào, nên nếu chạy dưới root, chương trình có thể bị lừa ghi đè hay xóa những tập tin mà chỉ root mới được động đến, hoặc mở chúng cho người đó.</source>
        <translation>そこに書き込める人はその中のファイルをいつでも置き換えられるため、root として実行すると、root だけが扱えるファイルを上書き・削除させられたり、その人に開放させられたりするおそれがあります。</translation>
    </message>
    <message>
        <source>Hãy mở Brisko Tool dưới chính người dùng %1. Đừng dùng sudo hay sudo -E: sudo giữ lại tệp cấp quyền màn hình (XAUTHORITY) của phiên làm việc, sudo -E giữ mọi biến môi trường của nó, và su cũng vậy khi giữ chúng.</source>
        <translation>Brisko Tool はユーザー %1 自身として起動してください。sudo も sudo -E も使えません。sudo はセッションの画面の認証ファイル（XAUTHORITY）を、sudo -E はセッションのすべての環境変数を引き継ぎます。環境変数を引き継ぐ su も同じです。</translation>
    </message>
    <message>
        <source>Hãy để những thư mục đó chỉ root mới ghi được (không cho nhóm, mọi người hay một mục ACL quyền ghi), hoặc mở Brisko Tool với những thư mục chỉ root mới ghi được.</source>
        <translation>それらのフォルダーに root だけが書き込めるようにする（グループ、すべてのユーザー、ACL エントリーに書き込み権限を与えない）か、root だけが書き込めるフォルダーで Brisko Tool を起動してください。</translation>
    </message>
    <message>
        <source>Tập tin %1 biến mất trong khi lưu %2: có chương trình khác vừa dời hoặc xóa nó.</source>
        <translation>%2 の保存中にファイル %1 がなくなりました。別のプログラムが移動または削除しました。</translation>
    </message>
    <message>
        <source>Hãy thử lưu lại.</source>
        <translation>もう一度保存してください。</translation>
    </message>
    <message>
        <source>Thư mục %1 là thư mục của bạn nhưng chính bạn không có quyền mở nó, nên Brisko Tool không đọc và không lưu được gì trong đó.</source>
        <translation>フォルダー %1 はあなたのものですが、あなた自身にも開けない設定なので、Brisko Tool はその中の何も読めず、何も保存できません。</translation>
    </message>
    <message>
        <source>Thư mục %1 thuộc về người dùng %2 (có thể do một lần mở chương trình bằng sudo), nên Brisko Tool không đọc và không lưu được gì trong đó.</source>
        <translation>フォルダー %1 はユーザー %2 のもの（sudo でプログラムを開いたためかもしれません）なので、Brisko Tool はその中の何も読めず、何も保存できません。</translation>
    </message>
    <message>
        <source>Thư mục %1 thuộc về người dùng %2 (có thể do một lần mở chương trình bằng sudo), nên Brisko Tool không lưu được gì vào đó.</source>
        <translation>フォルダー %1 はユーザー %2 のもの（sudo でプログラムを開いたためかもしれません）なので、Brisko Tool はそこに何も保存できません。</translation>
    </message>
    <message>
        <source>Những gì chương trình lưu ở đây sẽ không được lưu.</source>
        <translation>プログラムがそこに置くものは保存されません。</translation>
    </message>
    <message>
        <source>Lần chạy này dùng các tùy chỉnh mặc định và không ghi gì vào tập tin tùy chỉnh trong đó, để nó được giữ nguyên; những gì bạn thay đổi trong tùy chỉnh sẽ không được lưu.</source>
        <translation>今回は既定の設定で実行し、そこにある設定ファイルには何も書き込まないので、ファイルはそのまま残ります。設定で変更した内容は保存されません。</translation>
    </message>
    <message>
        <source>Mỗi lần đăng nhập bắt đầu với danh sách tải xuống và tải lên trống và không ghi gì vào các danh sách trong đó, để các dòng trong đó được giữ nguyên; những gì thêm vào danh sách sẽ không được lưu.</source>
        <translation>ログインのたびにダウンロードとアップロードの一覧は空で始まり、そこにある一覧には何も書き込まないので、中の行はそのまま残ります。一覧に追加したものは保存されません。</translation>
    </message>
    <message>
        <source>Lần chạy này không tải tự động thể loại nào trong danh sách thể loại tải xuống tự động trong đó và không ghi gì vào nó.</source>
        <translation>今回はそこにある自動ダウンロードのカテゴリー一覧のどのカテゴリーも自動でダウンロードせず、一覧には何も書き込みません。</translation>
    </message>
    <message>
        <source>Những tải xuống vừa thêm chỉ có trong lần đăng nhập này và sẽ không được lưu, vì lần đăng nhập này không đọc và không ghi gì vào danh sách tải xuống.</source>
        <translation>追加したダウンロードは今回のログインの間だけのもので、保存されません。今回のログインではダウンロード一覧を読み込まず、何も書き込まないためです。</translation>
    </message>
    <message>
        <source>Những tải lên vừa thêm chỉ có trong lần đăng nhập này và sẽ không được lưu, vì lần đăng nhập này không đọc và không ghi gì vào danh sách tải lên.</source>
        <translation>追加したアップロードは今回のログインの間だけのもので、保存されません。今回のログインではアップロード一覧を読み込まず、何も書き込まないためです。</translation>
    </message>
    <message>
        <source>Khi chương trình đọc tập tin %1, bạn chưa mở được nó, nên chương trình không đọc và không ghi gì vào nó; giờ bạn đã mở được nó.</source>
        <translation>プログラムがファイル %1 を読み込んだとき、あなたはそれを開けなかったため、プログラムはそれを読み込まず、何も書き込みません。今は開けるようになっています。</translation>
    </message>
    <message>
        <source>Hãy đăng nhập lại để chương trình đọc nó.</source>
        <translation>プログラムがそれを読み込めるよう、もう一度ログインしてください。</translation>
    </message>
    <message>
        <source>Hãy mở lại chương trình để chương trình đọc nó.</source>
        <translation>プログラムがそれを読み込めるよう、プログラムを開き直してください。</translation>
    </message>
    <message>
        <source>%1 (%2) thuộc về một người dùng ở ngoài không gian người dùng (user namespace) này, không gọi được tên từ đây</source>
        <translation>%1（%2）はこのユーザー名前空間（user namespace）の外のユーザーのもので、ここからはその名前がわかりません</translation>
    </message>
    <message>
        <source>%1 (%2) là của root, nhưng một nhóm ở ngoài không gian người dùng này có quyền ghi vào đó</source>
        <translation>%1（%2）は root のものですが、このユーザー名前空間の外のグループが書き込めます</translation>
    </message>
    <message>
        <source>%1 (%2) là của root, nhưng một người dùng ở ngoài không gian người dùng này có quyền ghi vào đó</source>
        <translation>%1（%2）は root のものですが、このユーザー名前空間の外のユーザーが書き込めます</translation>
    </message>
    <message>
        <source>Hãy mở Brisko Tool ở ngoài không gian người dùng này, dưới chính người dùng của phiên làm việc.</source>
        <translation>このユーザー名前空間の外で、セッションのユーザー自身として Brisko Tool を起動してください。</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>&lt;b&gt;The name &quot;%1&quot; cannot be used.&lt;/b&gt;&lt;p&gt;Try using another name, with fewer characters or no punctuation marks.</source>
        <translation>&lt;b&gt;ファイル名 &quot;%1&quot; は使用できません。&lt;/b&gt;&lt;p&gt;名前を短くしたり、アクセント記号などを削除して再度試してください。</translation>
    </message>
</context>
<context>
    <name>ReLogin</name>
    <message>
        <source>Tài khoản đã đăng xuất</source>
        <translation>アカウントはログアウトしました</translation>
    </message>
</context>
<context>
    <name>RssManager</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Chọn nguồn phim: </source>
        <translation>映画の提供元: </translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Tìm kiếm:</source>
        <translation>検索:</translation>
    </message>
    <message>
        <source>Danh mục</source>
        <translation>カテゴリー</translation>
    </message>
    <message>
        <source>Hình</source>
        <translation>ポスター</translation>
    </message>
    <message>
        <source>Tiêu đề</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>Mô tả</source>
        <translation>説明</translation>
    </message>
    <message>
        <source>Đường dẫn tải xuống</source>
        <translation>ダウンロードリンク</translation>
    </message>
    <message>
        <source>Phụ đề tiếng việt</source>
        <translation>ベトナム語字幕</translation>
    </message>
    <message>
        <source>Ngày cập nhật</source>
        <translation>更新日時</translation>
    </message>
    <message>
        <source>Đường dẫn xem chi tiết</source>
        <translation>詳細ページ</translation>
    </message>
    <message>
        <source>Thông báo</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Tài khoản của bạn không có quyền sử dụng tính năng này. Để sử dụng tính năng này bạn cần mua tài khoản VIP của</source>
        <translation>お使いのアカウントではこの機能を使用できません。この機能を使用するには、次のVIPアカウントを購入してください:</translation>
    </message>
    <message>
        <source>Đang tải dữ liệu, bạn vui lòng đợi</source>
        <translation>データを読み込んでいます。お待ちください</translation>
    </message>
    <message>
        <source>Bạn vui lòng nhập từ khóa để tìm phim</source>
        <translation>映画を検索するキーワードを入力してください</translation>
    </message>
    <message>
        <source>Website đang triển khai liên kết với Brisko, mời bạn quay lại sau</source>
        <translation>このウェブサイトはBriskoとの連携を準備中です。後でもう一度お越しください</translation>
    </message>
    <message>
        <source>Lỗi</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Không tải được dữ liệu phim, vui lòng thử lại sau.</source>
        <translation>映画のデータを読み込めませんでした。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>dd/MM/yyyy hh:mm</source>
        <translation>yyyy/MM/dd hh:mm</translation>
    </message>
    <message>
        <source>Lỗi đọc tập tin xml</source>
        <translation>XML読み込みエラー</translation>
    </message>
    <message>
        <source>Không ghi được danh sách thể loại tải xuống tự động: %1</source>
        <translation>自動ダウンロードするカテゴリーを保存できませんでした: %1</translation>
    </message>
    <message>
        <source>Dừng tải xuống tự động khi có phim mới</source>
        <translation>新しい映画の自動ダウンロードを停止</translation>
    </message>
    <message>
        <source>Tải xuống tự động khi có phim mới</source>
        <translation>新しい映画を自動ダウンロード</translation>
    </message>
    <message>
        <source>Chọn thư mục tải xuống</source>
        <translation>ダウンロードフォルダーを選択</translation>
    </message>
    <message>
        <source>Sao chép đường dẫn tải xuống</source>
        <translation>ダウンロードリンクをコピー</translation>
    </message>
    <message>
        <source>Tải xuống</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Định dạng 720p</source>
        <translation>720p形式</translation>
    </message>
    <message>
        <source>Định dạng 1080p</source>
        <translation>1080p形式</translation>
    </message>
    <message>
        <source>Định dạng khác</source>
        <translation>その他の形式</translation>
    </message>
    <message>
        <source>Tải phụ đề tiếng việt</source>
        <translation>ベトナム語字幕をダウンロード</translation>
    </message>
    <message>
        <source>Tìm phụ đề trực tuyến</source>
        <translation>オンラインで字幕を検索</translation>
    </message>
    <message>
        <source>Gửi đường dẫn tải xuống cho bạn bè</source>
        <translation>ダウンロードリンクを友だちに送信</translation>
    </message>
    <message>
        <source>Phim hay tren brisko</source>
        <translation>briskoのおすすめ映画</translation>
    </message>
</context>
<context>
    <name>SearchSubtitleOnline</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Tìm</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Tải về</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Nhập từ khóa</source>
        <translation>キーワード</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Tìm phụ đề trực tuyến&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;オンラインで字幕を検索&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Tên phim</source>
        <translation>映画名</translation>
    </message>
    <message>
        <source>Người upload</source>
        <translation>アップロード者</translation>
    </message>
    <message>
        <source>Ngôn ngữ</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Thông báo</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Đang tải dữ liệu, bạn vui lòng đợi</source>
        <translation>データを読み込んでいます。お待ちください</translation>
    </message>
    <message>
        <source>Bạn vui lòng nhập từ khóa để tìm phụ đề.</source>
        <translation>字幕を検索するキーワードを入力してください。</translation>
    </message>
    <message>
        <source>Không tìm thấy phụ đề theo yêu cầu tìm kiếm của bạn</source>
        <translation>検索条件に一致する字幕が見つかりません</translation>
    </message>
    <message>
        <source>Chọn thư mục chứa tập tin phụ đề</source>
        <translation>字幕ファイルの保存先フォルダーを選択</translation>
    </message>
    <message>
        <source>Bạn vui lòng chọn một tập tin phụ đề</source>
        <translation>字幕ファイルを選択してください</translation>
    </message>
    <message>
        <source>Lỗi</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Không đổi được tên tập tin phụ đề theo tập tin video</source>
        <translation>字幕ファイルの名前を動画ファイルに合わせて変更できませんでした</translation>
    </message>
    <message>
        <source>Không tồn tại tập tin phụ đề, vui lòng chọn tải tập tin phụ đề khác</source>
        <translation>字幕ファイルが存在しません。別の字幕を選んでダウンロードしてください</translation>
    </message>
    <message>
        <source>Không tải được dữ liệu từ trang phụ đề, vui lòng thử lại sau.</source>
        <translation>字幕サイトからデータを読み込めませんでした。しばらくしてからもう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>Search_subtitles</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Tên tập tin video:</source>
        <translation>動画ファイル名:</translation>
    </message>
    <message>
        <source>Tìm trực tuyến ...</source>
        <translation>オンラインで検索 ...</translation>
    </message>
    <message>
        <source>Đường dẫn tới tập tin phụ đề:</source>
        <translation>字幕ファイルのパス:</translation>
    </message>
    <message>
        <source>Chọn</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Đồng ý</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Phụ đề cho video&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;動画の字幕&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Chọn tập tin phụ đề</source>
        <translation>字幕ファイルを選択</translation>
    </message>
    <message>
        <source>Lỗi</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Bạn vui lòng chọn đường dẫn tới tập tin phụ đề</source>
        <translation>字幕ファイルのパスを選択してください</translation>
    </message>
    <message>
        <source>Tập tin phụ đề không tồn tại</source>
        <translation>字幕ファイルが存在しません</translation>
    </message>
</context>
<context>
    <name>ShowErrorDetail</name>
    <message>
        <source>Dữ liệu ngày tháng không hợp lệ</source>
        <translation>日付が無効です</translation>
    </message>
    <message>
        <source>Toán tử không hợp lệ</source>
        <translation>演算子が無効です</translation>
    </message>
    <message>
        <source>Thao tác không được phép thực hiện</source>
        <translation>この操作は許可されていません</translation>
    </message>
    <message>
        <source>Tham số quá lớn</source>
        <translation>パラメーターが大きすぎます</translation>
    </message>
    <message>
        <source>Đăng nhập sai Username hoặc Pass</source>
        <translation>ユーザー名またはパスワードが正しくありません</translation>
    </message>
    <message>
        <source>Không thể giải quyết yêu cầu</source>
        <translation>リクエストを処理できませんでした</translation>
    </message>
    <message>
        <source>Dữ liệu đã được sử dụng</source>
        <translation>このデータは既に使用されています</translation>
    </message>
    <message>
        <source>Mã xác nhận không chính xác</source>
        <translation>確認コードが正しくありません</translation>
    </message>
    <message>
        <source>Dữ liệu không phép rỗng</source>
        <translation>データを空にすることはできません</translation>
    </message>
    <message>
        <source>Dữ liệu không nằm trong danh sách</source>
        <translation>データが一覧にありません</translation>
    </message>
    <message>
        <source>Dữ liệu tên file/folder không hợp lệ</source>
        <translation>ファイル名またはフォルダー名が無効です</translation>
    </message>
    <message>
        <source>Dữ liệu phải là số nguyên</source>
        <translation>データは整数でなければなりません</translation>
    </message>
    <message>
        <source>Dữ liệu phải là định dạng email</source>
        <translation>データはメールアドレスの形式でなければなりません</translation>
    </message>
    <message>
        <source>Dữ liệu URL không chính xác</source>
        <translation>URL が正しくありません</translation>
    </message>
    <message>
        <source>Dữ liệu đầu vào không hợp lệ</source>
        <translation>入力データが無効です</translation>
    </message>
    <message>
        <source>Dữ liệu không tồn tại</source>
        <translation>データが存在しません</translation>
    </message>
    <message>
        <source>Thư mục mặc định, không cho phép thực hiện chức năng này</source>
        <translation>既定のフォルダーのため、この機能は実行できません</translation>
    </message>
    <message>
        <source>Dữ liệu đã bị xóa</source>
        <translation>データは削除されています</translation>
    </message>
    <message>
        <source>Loại thành viên không đủ quyền thực hiện chức năng</source>
        <translation>ご利用の会員種別ではこの機能を使用できません</translation>
    </message>
    <message>
        <source>Dữ liệu đã có trong danh sách</source>
        <translation>データは既に一覧にあります</translation>
    </message>
    <message>
        <source>Dung lượng không đủ để thực hiện chức năng</source>
        <translation>この機能を実行するための容量が足りません</translation>
    </message>
    <message>
        <source>User không tồn tại</source>
        <translation>アカウントが存在しません</translation>
    </message>
    <message>
        <source>Gửi mail không thành công</source>
        <translation>メールを送信できませんでした</translation>
    </message>
    <message>
        <source>Thao tác đổi tên thành công, nhưng bị thay đổi nội dung</source>
        <translation>名前を変更しましたが、名前の一部が変更されました</translation>
    </message>
    <message>
        <source>Thực hiện thao tác di chuyển ngay tại vị trí cũ</source>
        <translation>移動先が元の場所と同じです</translation>
    </message>
    <message>
        <source>Thao tác di chuyển phải thực hiện vào Thư mục</source>
        <translation>移動先はフォルダーでなければなりません</translation>
    </message>
    <message>
        <source>Không thực hiện thao tác di chuyển vào thư mục con của nó</source>
        <translation>フォルダーをそのサブフォルダーに移動することはできません</translation>
    </message>
    <message>
        <source>Thao tác copy phải thực hiện vào Thư mục</source>
        <translation>コピー先はフォルダーでなければなりません</translation>
    </message>
    <message>
        <source>Không thực hiện thao tác copy vào thư mục con của nó</source>
        <translation>フォルダーをそのサブフォルダーにコピーすることはできません</translation>
    </message>
    <message>
        <source>Thao tác clone phải thực hiện vào Thư mục</source>
        <translation>クローン先はフォルダーでなければなりません</translation>
    </message>
    <message>
        <source>Tài nguyên không Public</source>
        <translation>このリソースは公開されていません</translation>
    </message>
    <message>
        <source>Dung lượng trafic không đủ</source>
        <translation>転送量が足りません</translation>
    </message>
    <message>
        <source>Dung lượng trafic đủ</source>
        <translation>転送量は足りています</translation>
    </message>
    <message>
        <source>Không thực hiện thao tác di chuyển thư mục đó vào chính nó</source>
        <translation>フォルダーをそれ自体の中に移動することはできません</translation>
    </message>
    <message>
        <source>File clone không đúng định dạng</source>
        <translation>クローンするファイルの形式が正しくありません</translation>
    </message>
    <message>
        <source>Dữ liệu đầu vào không chính xác</source>
        <translation>入力データが正しくありません</translation>
    </message>
    <message>
        <source>Không tồn tại!</source>
        <translation>存在しません。</translation>
    </message>
    <message>
        <source>Lỗi server</source>
        <translation>サーバーエラー</translation>
    </message>
    <message>
        <source>Thực hiện không thành công</source>
        <translation>操作に失敗しました</translation>
    </message>
    <message>
        <source>Lỗi </source>
        <translation>エラー </translation>
    </message>
</context>
<context>
    <name>SimpleDownloadDialog</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Đang tải ...</source>
        <translation>ダウンロード中 ...</translation>
    </message>
</context>
<context>
    <name>TableDownloadModel</name>
    <message>
        <source>Queued</source>
        <translation>順番待ち</translation>
    </message>
</context>
<context>
    <name>TableUploadModel</name>
    <message>
        <source>Queued</source>
        <translation>待機中</translation>
    </message>
</context>
<context>
    <name>UpdateHelper</name>
    <message>
        <source>Brisko Tool của bạn đã được cập nhật thành công</source>
        <translation>Brisko Tool は正常に更新されました</translation>
    </message>
    <message>
        <source>Quá trình cập nhật bị lỗi. Thử lại lần nữa?</source>
        <translation>アップデートに失敗しました。もう一度試しますか？</translation>
    </message>
    <message>
        <source>Phiên bản Brisko Tool của bạn quá cũ.&lt;br&gt;Vui lòng tải phiên bản mới tại %1</source>
        <translation>お使いの Brisko Tool のバージョンは古すぎます。&lt;br&gt;新しいバージョンを %1 からダウンロードしてください</translation>
    </message>
    <message>
        <source>Brisko Tool đã có phiên bản %1.
Bạn có muốn tải &amp; cập nhật ngay không?</source>
        <translation>Brisko Tool のバージョン %1 が公開されています。
今すぐダウンロードして更新しますか？</translation>
    </message>
    <message>
        <source>Phiên bản Brisko Tool của bạn quá cũ.&lt;br&gt;Chọn &lt;b&gt;Ok&lt;/b&gt; để cập nhật lên phiên bản %1.</source>
        <translation>お使いの Brisko Tool のバージョンは古すぎます。&lt;br&gt;&lt;b&gt;OK&lt;/b&gt; を選ぶとバージョン %1 に更新します。</translation>
    </message>
    <message>
        <source>Đang tải tập tin cập nhật...</source>
        <translation>アップデートファイルをダウンロードしています...</translation>
    </message>
    <message>
        <source>Lỗi không xác định khi tải tập tin cập nhật. Vui lòng thử lại sau&lt;br&gt;Hoặc tải trực tiếp tại %1</source>
        <translation>アップデートファイルのダウンロード中に不明なエラーが発生しました。後でもう一度お試しください&lt;br&gt;または %1 から直接ダウンロードしてください</translation>
    </message>
    <message>
        <source>Cập nhật đã bị hủy hoặc bị lỗi khi tải về</source>
        <translation>アップデートはキャンセルされたか、ダウンロード中にエラーが発生しました</translation>
    </message>
</context>
<context>
    <name>UploadFile</name>
    <message>
        <source>Lỗi kết nối mạng.</source>
        <translation>ネットワーク接続エラー。</translation>
    </message>
    <message>
        <source>Lấy không được thông tin user</source>
        <translation>アカウント情報を取得できませんでした</translation>
    </message>
    <message>
        <source>Đã hết dung lượng bảo đảm!</source>
        <translation>セキュア容量を使い切りました。</translation>
    </message>
    <message>
        <source>Đã hết dung lượng không bảo đảm!</source>
        <translation>非セキュア容量を使い切りました。</translation>
    </message>
    <message>
        <source>Starting</source>
        <translation>開始中</translation>
    </message>
    <message>
        <source>Dừng</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Tập tin bị thay đổi. Vui lòng tạo lại phiên tải lên khác để tải lên lại.</source>
        <translation>ファイルが変更されました。新しいアップロードセッションを作成してアップロードし直してください。</translation>
    </message>
    <message>
        <source>Upload file not found</source>
        <translation>アップロードするファイルが見つかりません</translation>
    </message>
    <message>
        <source>Không thể mở tập tin</source>
        <translation>ファイルを開けません</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>アップロード中</translation>
    </message>
    <message>
        <source>Lỗi tải lên! Thử lại sau %1s</source>
        <translation>アップロードエラー。%1 秒後に再試行します</translation>
    </message>
    <message>
        <source>Finalizing</source>
        <translation>最終処理中</translation>
    </message>
    <message>
        <source>Đăng ký tập tin với server thất bại!</source>
        <translation>サーバーへのファイルの登録に失敗しました。</translation>
    </message>
    <message>
        <source>Máy chủ liên tục từ chối vị trí tải lên. Vui lòng thử lại sau.</source>
        <translation>サービスがアップロード先を拒否し続けました。しばらくしてからもう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>dialogabout</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Phiên bản:</source>
        <translation>バージョン：</translation>
    </message>
    <message>
        <source>Ngày ra mắt:</source>
        <translation>リリース日：</translation>
    </message>
    <message>
        <source>Bản quyền thuộc:</source>
        <translation>著作権者：</translation>
    </message>
    <message>
        <source>Liên hệ:</source>
        <translation>お問い合わせ：</translation>
    </message>
</context>
<context>
    <name>dialogoption_formconnect</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Không qua proxy</source>
        <translation>プロキシを使用しない</translation>
    </message>
    <message>
        <source>Tự động phát hiện proxy (dựa vào trình duyệt IE)</source>
        <translation>システムのプロキシを使用する（http_proxy）</translation>
    </message>
    <message>
        <source>Sử dụng proxy</source>
        <translation>次のプロキシを使用する</translation>
    </message>
    <message>
        <source>HTTP Proxy</source>
        <translation>HTTP プロキシ</translation>
    </message>
    <message>
        <source>Cổng</source>
        <translation>ポート</translation>
    </message>
</context>
<context>
    <name>dialogoption_formdownload</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Số lượng tập tin cho mỗi lần tải xuống</source>
        <translation>同時にダウンロードするファイル数</translation>
    </message>
    <message>
        <source>Số lần thử lại khi thất bại</source>
        <translation>失敗時の再試行回数</translation>
    </message>
    <message>
        <source>Giới hạn tốc độ tải xuống</source>
        <translation>ダウンロード速度を制限する</translation>
    </message>
    <message>
        <source>KB/s</source>
        <translation>KB/s</translation>
    </message>
    <message>
        <source>Tự động tải xuống sau khi đăng nhập</source>
        <translation>ログイン後に自動的にダウンロードする</translation>
    </message>
    <message>
        <source>Tắt máy sau khi tải xuống xong</source>
        <translation>ダウンロード完了後にコンピューターをシャットダウンする</translation>
    </message>
    <message>
        <source>Thư mục tải xuống mặc định</source>
        <translation>既定のダウンロードフォルダー</translation>
    </message>
    <message>
        <source>Chọn</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Tự động lấy đường dẫn download của Brisko trong trình duyệt</source>
        <translation>ブラウザーの Brisko ダウンロードリンクを自動的に取り込む</translation>
    </message>
    <message>
        <source>Google Chrome</source>
        <translation>Google Chrome</translation>
    </message>
    <message>
        <source>Mozilla Firefox</source>
        <translation>Mozilla Firefox</translation>
    </message>
    <message>
        <source>Internet Explorer</source>
        <translation>Internet Explorer</translation>
    </message>
    <message>
        <source>Chọn thư mục</source>
        <translation>フォルダーを選択</translation>
    </message>
</context>
<context>
    <name>dialogoption_formgeneral</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Ngôn ngữ mặc định :</source>
        <translation>言語：</translation>
    </message>
    <message>
        <source>Tự khởi động chương trình</source>
        <translation>ログイン時にプログラムを起動する</translation>
    </message>
    <message>
        <source>Ẩn chương trình xuống khay hệ thống khi minimized</source>
        <translation>最小化したらシステムトレイに格納する</translation>
    </message>
    <message>
        <source>Luôn hiện cửa sồ chương trình ở trên cùng</source>
        <translation>プログラムのウィンドウを常に最前面に表示する</translation>
    </message>
    <message>
        <source>Ghi nhớ tài khoản</source>
        <translation>アカウントを記憶する</translation>
    </message>
    <message>
        <source>Tự động đăng nhập</source>
        <translation>自動的にログインする</translation>
    </message>
    <message>
        <source>Tiếng Việt</source>
        <translation>ベトナム語</translation>
    </message>
</context>
<context>
    <name>dialogoption_formupload</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Số lượng tập tin cho mỗi lần tải lên</source>
        <translation>同時にアップロードするファイル数</translation>
    </message>
    <message>
        <source>Số lần thử lại khi thất bại</source>
        <translation>失敗時の再試行回数</translation>
    </message>
    <message>
        <source>Giới hạn tốc độ tải lên</source>
        <translation>アップロード速度を制限する</translation>
    </message>
    <message>
        <source>KB/s</source>
        <translation>KB/s</translation>
    </message>
    <message>
        <source>Tự động tải lên sau khi đăng nhập</source>
        <translation>ログイン後に自動的にアップロードする</translation>
    </message>
    <message>
        <source>Tắt máy sau khi tải lên xong</source>
        <translation>アップロード完了後にコンピューターをシャットダウンする</translation>
    </message>
    <message>
        <source>Thư mục tải lên mặc định</source>
        <translation>既定のアップロードフォルダー</translation>
    </message>
    <message>
        <source>Chọn</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Chọn thư mục</source>
        <translation>フォルダーを選択</translation>
    </message>
</context>
<context>
    <name>formChangeFilePassword</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Tạo mật khẩu cho tập tin&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;ファイルのパスワードを設定&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Đồng ý</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>&lt;h3&gt;&lt;font color=&quot;blue&quot;&gt;Bạn có muốn tạo mật khẩu cho tập tin ?&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color=&quot;blue&quot;&gt;ファイルにパスワードを設定しますか？&lt;/font&gt;&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>Mật khẩu</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Xóa mật khẩu</source>
        <translation>パスワードを削除</translation>
    </message>
    <message>
        <source>Loading....</source>
        <translation>読み込み中....</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;Thay đổi mật khẩu của tập tin&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;white&quot;&gt;&lt;h2&gt;&lt;b&gt;ファイルのパスワードを変更&lt;/b&gt;&lt;/h2&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;&lt;font color=&quot;blue&quot;&gt;Bạn có muốn thay đổi mật khẩu cho tập tin ?&lt;/font&gt;&lt;/h3&gt;</source>
        <translation>&lt;h3&gt;&lt;font color=&quot;blue&quot;&gt;ファイルのパスワードを変更しますか？&lt;/font&gt;&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;red&quot;&gt;Độ dài mật khẩu ít nhất 6 ký tự.&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;red&quot;&gt;パスワードは 6 文字以上にしてください。&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Lỗi </source>
        <translation>エラー </translation>
    </message>
    <message>
        <source>&lt;font color=&quot;red&quot;&gt;Mức bảo mật yếu&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;red&quot;&gt;強度: 弱&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;red&quot;&gt;Mật khẩu đơn giản&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;red&quot;&gt;単純すぎるパスワード&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;#A56F09&quot;&gt;Mức bảo mật trung bình&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;#A56F09&quot;&gt;強度: 中&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Green&quot;&gt;Mức bảo mật cao&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;Green&quot;&gt;強度: 高&lt;/font&gt;</translation>
    </message>
</context>
<context>
    <name>popup_inputPassword</name>
    <message>
        <source>Mật khẩu File</source>
        <translation>ファイルのパスワード</translation>
    </message>
    <message>
        <source>Mật khẩu</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>ファイルサイズ</translation>
    </message>
    <message>
        <source>Tên File</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Nhập mật khẩu file %1</source>
        <translation>ファイル %1 のパスワードを入力</translation>
    </message>
</context>
<context>
    <name>setFolderSaveSubtitle</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>Thư mục tải xuống</source>
        <translation>ダウンロードフォルダー</translation>
    </message>
    <message>
        <source>Chọn</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Đồng ý</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Chọn đường dẫn để lưu tập tin phụ đề tải xuống</source>
        <translation>ダウンロードした字幕ファイルの保存先を選択</translation>
    </message>
    <message>
        <source>Thông báo</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Bạn vui lòng chọn đường dẫn để lưu tập tin phụ đề tải xuống</source>
        <translation>ダウンロードした字幕ファイルの保存先を選択してください</translation>
    </message>
</context>
</TS>
