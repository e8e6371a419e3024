# Texts 0..44. "|" marks a line break (written as a backslash and "n").
T = {}

T[0] = dict(  # loading label "%s (%d%%)"
    en="Loading", ko="로딩 중", ja="読み込み中", fr="Chargement", ru="Загрузка",
    pt="Carregando", de="Wird geladen", es="Cargando", th="กำลังโหลด", it="Caricamento",
    id="Memuat", vi="Đang tải", zs="加载中", zt="載入中", hi="लोड हो रहा है", tr="Yükleniyor")

T[1] = dict(  # Start button (title, stage entry, event entry)
    en="Start", ko="시작", ja="スタート", fr="Jouer", ru="Начать",
    pt="Iniciar", de="Start", es="Empezar", th="เริ่ม", it="Inizia",
    id="Mulai", vi="Bắt đầu", zs="开始", zt="開始", hi="शुरू करें", tr="Başla")

T[2] = dict(  # quit popup title on the title scene
    en="Quit the game?", ko="게임을 종료할까요?", ja="ゲームを終了しますか？",
    fr="Quitter le jeu ?", ru="Выйти из игры?", pt="Sair do jogo?",
    de="Spiel beenden?", es="¿Salir del juego?", th="ออกจากเกมหรือไม่?",
    it="Uscire dal gioco?", id="Keluar dari game?", vi="Thoát trò chơi?",
    zs="要退出游戏吗？", zt="要離開遊戲嗎？", hi="गेम बंद करें?", tr="Oyundan çıkılsın mı?")

T[3] = dict(  # terms box A title
    en="Terms of Use", ko="이용약관", ja="利用規約", fr="Conditions d'utilisation",
    ru="Условия использования", pt="Termos de uso", de="Nutzungsbedingungen",
    es="Términos de uso", th="ข้อกำหนดการใช้งาน", it="Termini di utilizzo",
    id="Ketentuan Penggunaan", vi="Điều khoản sử dụng", zs="使用条款", zt="使用條款",
    hi="उपयोग की शर्तें", tr="Kullanım Koşulları")

T[4] = dict(  # terms box B title
    en="Privacy Policy", ko="개인정보 처리방침", ja="プライバシーポリシー",
    fr="Politique de confidentialité", ru="Политика конфиденциальности",
    pt="Política de privacidade", de="Datenschutzerklärung", es="Política de privacidad",
    th="นโยบายความเป็นส่วนตัว", it="Informativa sulla privacy", id="Kebijakan Privasi",
    vi="Chính sách bảo mật", zs="隐私政策", zt="隱私權政策", hi="गोपनीयता नीति",
    tr="Gizlilik Politikası")

T[5] = dict(  # agree button of the terms boxes
    en="I agree", ko="동의합니다", ja="同意する", fr="J'accepte", ru="Согласен",
    pt="Concordo", de="Zustimmen", es="Acepto", th="ยอมรับ", it="Accetto",
    id="Saya setuju", vi="Đồng ý", zs="同意", zt="同意", hi="सहमत हूँ", tr="Kabul ediyorum")

T[6] = dict(  # social login button caption
    en="Log in", ko="로그인", ja="ログイン", fr="Connexion", ru="Войти",
    pt="Entrar", de="Anmelden", es="Entrar", th="เข้าสู่ระบบ", it="Accedi",
    id="Masuk", vi="Đăng nhập", zs="登录", zt="登入", hi="लॉग इन", tr="Giriş yap")

T[7] = dict(  # invite list title
    en="Invite Friends", ko="친구 초대", ja="友だちを招待", fr="Inviter des amis",
    ru="Пригласить друзей", pt="Convidar amigos", de="Freunde einladen",
    es="Invitar amigos", th="เชิญเพื่อน", it="Invita amici", id="Undang Teman",
    vi="Mời bạn bè", zs="邀请好友", zt="邀請好友", hi="दोस्तों को बुलाएँ",
    tr="Arkadaşlarını Davet Et")

T[8] = dict(  # side panel title, posts tab
    en="Messages", ko="메시지", ja="メッセージ", fr="Messages", ru="Сообщения",
    pt="Mensagens", de="Nachrichten", es="Mensajes", th="ข้อความ", it="Messaggi",
    id="Pesan", vi="Tin nhắn", zs="消息", zt="訊息", hi="संदेश", tr="Mesajlar")

T[9] = dict(  # side panel, no posts
    en="No messages yet.", ko="받은 메시지가 없어요.", ja="メッセージはありません。",
    fr="Aucun message.", ru="Сообщений пока нет.", pt="Nenhuma mensagem.",
    de="Keine Nachrichten.", es="No hay mensajes.", th="ยังไม่มีข้อความ",
    it="Nessun messaggio.", id="Belum ada pesan.", vi="Chưa có tin nhắn.",
    zs="暂无消息。", zt="目前沒有訊息。", hi="अभी कोई संदेश नहीं।", tr="Henüz mesaj yok.")

T[10] = dict(  # friends popup send button
    en="Send", ko="보내기", ja="送る", fr="Envoyer", ru="Отправить",
    pt="Enviar", de="Senden", es="Enviar", th="ส่ง", it="Invia",
    id="Kirim", vi="Gửi", zs="发送", zt="傳送", hi="भेजें", tr="Gönder")

T[11] = dict(  # not used by the game
    en="Send a heart", ko="하트 보내기", ja="ハートを送る", fr="Envoyer un cœur",
    ru="Отправить сердце", pt="Enviar coração", de="Herz senden", es="Enviar corazón",
    th="ส่งหัวใจ", it="Invia un cuore", id="Kirim hati", vi="Gửi tim",
    zs="赠送爱心", zt="贈送愛心", hi="दिल भेजें", tr="Kalp gönder")

T[12] = dict(  # side panel title, characters tab
    en="Characters", ko="캐릭터", ja="キャラクター", fr="Personnages", ru="Персонажи",
    pt="Personagens", de="Figuren", es="Personajes", th="ตัวละคร", it="Personaggi",
    id="Karakter", vi="Nhân vật", zs="角色", zt="角色", hi="किरदार", tr="Karakterler")

T[13] = dict(  # hearts popup title
    en="Hearts", ko="하트", ja="ハート", fr="Cœurs", ru="Сердца",
    pt="Corações", de="Herzen", es="Corazones", th="หัวใจ", it="Cuori",
    id="Hati", vi="Tim", zs="爱心", zt="愛心", hi="दिल", tr="Kalpler")

T[14] = dict(  # hearts popup message while hearts are left
    en="A heart refills every 30 minutes.", ko="하트는 30분마다 1개씩 채워져요.",
    ja="ハートは30分ごとに1つ回復します。", fr="Un cœur revient toutes les 30 min.",
    ru="Сердце восстанавливается|каждые 30 минут.", pt="Um coração volta a cada 30 minutos.",
    de="Alle 30 Minuten kommt ein Herz dazu.", es="Recuperas un corazón cada 30 minutos.",
    th="หัวใจจะเพิ่ม 1 ดวงทุก 30 นาที", it="Ogni 30 minuti torna un cuore.",
    id="Satu hati terisi tiap 30 menit.", vi="Cứ 30 phút sẽ hồi 1 tim.",
    zs="每30分钟恢复1颗爱心。", zt="每30分鐘恢復1顆愛心。",
    hi="हर 30 मिनट में एक दिल भरता है।", tr="Her 30 dakikada bir kalp dolar.")

T[15] = dict(  # hearts popup message with no heart left (refill offered)
    en="Out of hearts!|Refill all 5 hearts now?", ko="하트가 모두 떨어졌어요!|지금 하트 5개를 채울까요?",
    ja="ハートがなくなりました！|今すぐ5つ回復しますか？", fr="Plus de cœurs !|Recharger les 5 cœurs ?",
    ru="Сердца закончились!|Восстановить все 5 сердец?", pt="Sem corações!|Recarregar os 5 agora?",
    de="Keine Herzen mehr!|Jetzt alle 5 auffüllen?", es="¡Sin corazones!|¿Recargar los 5 ahora?",
    th="หัวใจหมดแล้ว!|เติมหัวใจให้ครบ 5 ดวงเลยไหม?", it="Cuori esauriti!|Ricaricare tutti e 5 ora?",
    id="Hati habis!|Isi penuh 5 hati sekarang?", vi="Hết tim rồi!|Hồi đầy 5 tim ngay?",
    zs="爱心用完了！|要立即补满5颗爱心吗？", zt="愛心用完了！|要立即補滿5顆愛心嗎？",
    hi="दिल खत्म हो गए!|अभी पाँचों दिल भरें?", tr="Kalp kalmadı!|5 kalbi şimdi doldur?")

T[16] = dict(  # hearts popup refill button
    en="Refill", ko="충전", ja="回復", fr="Recharger", ru="Пополнить",
    pt="Recarregar", de="Auffüllen", es="Recargar", th="เติม", it="Ricarica",
    id="Isi", vi="Hồi đầy", zs="补满", zt="補滿", hi="भरें", tr="Doldur")

T[17] = dict(  # hearts popup ask-friends button
    en="Ask Friends", ko="친구에게 요청", ja="友だちに頼む", fr="Demander",
    ru="Попросить", pt="Pedir", de="Anfragen", es="Pedir", th="ขอจากเพื่อน",
    it="Chiedi", id="Minta teman", vi="Xin bạn bè", zs="向好友索要", zt="向好友索取",
    hi="दोस्तों से माँगें", tr="Arkadaşa sor")

T[18] = dict(  # jewel store title
    en="Jewel Shop", ko="보석 상점", ja="宝石ショップ", fr="Boutique de joyaux",
    ru="Магазин самоцветов", pt="Loja de joias", de="Juwelenladen", es="Tienda de joyas",
    th="ร้านอัญมณี", it="Negozio di gemme", id="Toko Permata", vi="Cửa hàng ngọc",
    zs="宝石商店", zt="寶石商店", hi="रत्न दुकान", tr="Mücevher Dükkanı")

T[19] = dict(  # quick jewel offer title
    en="Not enough jewels!", ko="보석이 부족해요!", ja="宝石が足りません！",
    fr="Pas assez de joyaux !", ru="Не хватает самоцветов!", pt="Joias insuficientes!",
    de="Nicht genug Juwelen!", es="¡No tienes suficientes joyas!", th="อัญมณีไม่พอ!",
    it="Gemme insufficienti!", id="Permata tidak cukup!", vi="Không đủ ngọc!",
    zs="宝石不足！", zt="寶石不足！", hi="रत्न कम हैं!", tr="Mücevher yetersiz!")

T[20] = dict(  # options screen title (size 48)
    en="Options", ko="설정", ja="設定", fr="Options", ru="Настройки",
    pt="Opções", de="Optionen", es="Opciones", th="ตั้งค่า", it="Opzioni",
    id="Pengaturan", vi="Cài đặt", zs="设置", zt="設定", hi="सेटिंग्स", tr="Ayarlar")

T[21] = dict(  # stage entry heading above the goals
    en="Goals", ko="목표", ja="目標", fr="Objectifs", ru="Цели",
    pt="Objetivos", de="Ziele", es="Objetivos", th="เป้าหมาย", it="Obiettivi",
    id="Target", vi="Mục tiêu", zs="目标", zt="目標", hi="लक्ष्य", tr="Hedefler")

T[22] = dict(  # stage entry mission label before a stage is shown
    en="Complete the goals!", ko="목표를 달성하세요!", ja="目標を達成しよう！",
    fr="Atteignez les objectifs !", ru="Выполните цели!", pt="Cumpra os objetivos!",
    de="Erfülle die Ziele!", es="¡Cumple los objetivos!", th="ทำเป้าหมายให้สำเร็จ!",
    it="Completa gli obiettivi!", id="Selesaikan targetnya!", vi="Hoàn thành mục tiêu!",
    zs="完成目标！", zt="完成目標！", hi="लक्ष्य पूरे करें!", tr="Hedefleri tamamla!")

T[23] = dict(  # ranking strip title
    en="Friends Ranking", ko="친구 랭킹", ja="友だちランキング", fr="Classement des amis",
    ru="Рейтинг друзей", pt="Ranking de amigos", de="Freunde-Rangliste",
    es="Ranking de amigos", th="อันดับเพื่อน", it="Classifica amici", id="Peringkat Teman",
    vi="Xếp hạng bạn bè", zs="好友排行", zt="好友排行", hi="दोस्तों की रैंकिंग",
    tr="Arkadaş Sıralaması")

T[24] = dict(  # gift popup title (size 48)
    en="A Gift for You!", ko="선물 도착!", ja="プレゼント！", fr="Un cadeau !",
    ru="Подарок!", pt="Um presente!", de="Ein Geschenk!", es="¡Un regalo!",
    th="ของขวัญมาแล้ว!", it="Un regalo!", id="Ada hadiah!", vi="Quà tặng!",
    zs="礼物来啦！", zt="禮物來囉！", hi="आपका तोहफ़ा!", tr="Hediye var!")

T[25] = dict(  # gift popup subtitle
    en="Tap the box to open it.", ko="상자를 터치해서 열어 보세요.",
    ja="箱をタップして開けよう。", fr="Touchez la boîte pour l'ouvrir.",
    ru="Коснитесь коробки, чтобы открыть.", pt="Toque na caixa para abrir.",
    de="Tippe auf die Kiste, um sie zu öffnen.", es="Toca la caja para abrirla.",
    th="แตะกล่องเพื่อเปิด", it="Tocca la scatola per aprirla.",
    id="Ketuk kotaknya untuk membuka.", vi="Chạm vào hộp để mở.",
    zs="点击箱子打开。", zt="點一下箱子打開。", hi="खोलने के लिए डिब्बे को छुएँ।",
    tr="Açmak için kutuya dokun.")

T[26] = dict(  # invite list button
    en="Invite", ko="초대하기", ja="招待する", fr="Inviter", ru="Пригласить",
    pt="Convidar", de="Einladen", es="Invitar", th="เชิญ", it="Invita",
    id="Undang", vi="Mời", zs="邀请", zt="邀請", hi="बुलाएँ", tr="Davet et")

T[27] = dict(  # pause popup title (size 48)
    en="Paused", ko="일시 정지", ja="ポーズ", fr="Pause", ru="Пауза",
    pt="Pausa", de="Pause", es="Pausa", th="หยุดชั่วคราว", it="Pausa",
    id="Jeda", vi="Tạm dừng", zs="暂停", zt="暫停", hi="रुका हुआ", tr="Duraklatıldı")

T[28] = dict(  # won result popup caption
    en="Stage Clear!", ko="스테이지 클리어!", ja="ステージクリア！", fr="Niveau réussi !",
    ru="Уровень пройден!", pt="Fase concluída!", de="Level geschafft!", es="¡Nivel superado!",
    th="ผ่านด่านแล้ว!", it="Livello superato!", id="Level selesai!", vi="Qua màn!",
    zs="过关啦！", zt="過關囉！", hi="स्टेज पूरा!", tr="Bölüm tamamlandı!")

T[29] = dict(  # won result popup Next button
    en="Next", ko="다음", ja="次へ", fr="Suivant", ru="Далее",
    pt="Próxima", de="Weiter", es="Siguiente", th="ถัดไป", it="Avanti",
    id="Lanjut", vi="Tiếp", zs="下一关", zt="下一關", hi="अगला", tr="Sonraki")

T[30] = dict(  # failed result popup / event fail popup retry button
    en="Retry", ko="다시 하기", ja="リトライ", fr="Réessayer", ru="Ещё раз",
    pt="Tentar de novo", de="Nochmal", es="Reintentar", th="เล่นอีกครั้ง", it="Riprova",
    id="Coba lagi", vi="Chơi lại", zs="重试", zt="重試", hi="फिर से", tr="Tekrar dene")

T[31] = dict(  # failed caption: continue declined (also the event fail message)
    en="Stage failed!", ko="스테이지 실패!", ja="ステージ失敗…", fr="Niveau échoué !",
    ru="Уровень не пройден!", pt="Você não passou!", de="Level nicht geschafft!",
    es="¡Nivel fallido!", th="ผ่านด่านไม่สำเร็จ!", it="Livello fallito!",
    id="Level gagal!", vi="Thua màn rồi!", zs="闯关失败！", zt="闖關失敗！",
    hi="स्टेज विफल!", tr="Bölüm başarısız!")

T[32] = dict(  # failed caption: left from the pause popup
    en="You left the stage.", ko="스테이지를 포기했어요.", ja="ステージをあきらめました。",
    fr="Vous avez quitté le niveau.", ru="Вы покинули уровень.", pt="Você saiu da fase.",
    de="Du hast das Level verlassen.", es="Has abandonado el nivel.",
    th="คุณออกจากด่านแล้ว", it="Hai abbandonato il livello.", id="Kamu keluar dari level.",
    vi="Bạn đã bỏ màn chơi.", zs="你放弃了本关。", zt="你放棄了本關。",
    hi="आपने स्टेज छोड़ दिया।", tr="Bölümden ayrıldın.")

T[33] = dict(  # continue offer text on the blue band
    en="Continue with 5 more moves?", ko="5번 더 움직이고 계속할까요?",
    ja="手数を5回増やして続ける？", fr="Continuer avec 5 coups de plus ?",
    ru="Продолжить с 5 ходами?", pt="Continuar com +5 jogadas?",
    de="Mit 5 Zügen weiterspielen?", es="¿Seguir con 5 movimientos más?",
    th="เล่นต่อพร้อมเพิ่ม 5 ครั้ง?", it="Continuare con 5 mosse in più?",
    id="Lanjut dengan 5 langkah lagi?", vi="Chơi tiếp với 5 lượt nữa?",
    zs="增加5步继续挑战？", zt="增加5步繼續挑戰？", hi="5 और चालों के साथ जारी रखें?",
    tr="5 hamleyle devam edilsin mi?")

T[34] = dict(  # continue button
    en="Continue", ko="계속하기", ja="続ける", fr="Continuer", ru="Дальше",
    pt="Continuar", de="Weiter", es="Seguir", th="เล่นต่อ", it="Continua",
    id="Lanjut", vi="Tiếp tục", zs="继续", zt="繼續", hi="जारी रखें", tr="Devam")

T[35] = dict(  # sale package title, special
    en="Special Package", ko="스페셜 패키지", ja="スペシャルパック", fr="Pack spécial",
    ru="Особый набор", pt="Pacote especial", de="Spezialpaket", es="Paquete especial",
    th="แพ็กเกจพิเศษ", it="Pacchetto speciale", id="Paket Spesial", vi="Gói đặc biệt",
    zs="特别礼包", zt="特別禮包", hi="स्पेशल पैकेज", tr="Özel Paket")

T[36] = dict(  # sale package title, premium
    en="Premium Package", ko="프리미엄 패키지", ja="プレミアムパック", fr="Pack premium",
    ru="Премиум-набор", pt="Pacote premium", de="Premiumpaket", es="Paquete prémium",
    th="แพ็กเกจพรีเมียม", it="Pacchetto premium", id="Paket Premium", vi="Gói cao cấp",
    zs="高级礼包", zt="高級禮包", hi="प्रीमियम पैकेज", tr="Premium Paket")

T[37] = dict(  # buy caption; also the price shown before the store reports prices
    en="Buy", ko="구매", ja="購入", fr="Acheter", ru="Купить",
    pt="Comprar", de="Kaufen", es="Comprar", th="ซื้อ", it="Compra",
    id="Beli", vi="Mua", zs="购买", zt="購買", hi="खरीदें", tr="Satın al")

T[38] = dict(  # sale package description
    en="Jewels, items and 2 hours|of unlimited hearts!", ko="보석과 아이템에|2시간 무제한 하트까지!",
    ja="宝石とアイテムに|2時間ハート無制限つき！", fr="Joyaux, objets et 2 heures|de cœurs illimités !",
    ru="Самоцветы, предметы и|2 часа бесконечных сердец!", pt="Joias, itens e 2 horas|de corações ilimitados!",
    de="Juwelen, Items und 2 Stunden|unbegrenzte Herzen!", es="¡Joyas, objetos y 2 horas|de corazones ilimitados!",
    th="อัญมณี ไอเทม และ|หัวใจไม่จำกัด 2 ชั่วโมง!", it="Gemme, oggetti e 2 ore|di cuori illimitati!",
    id="Permata, item, dan|hati tanpa batas 2 jam!", vi="Ngọc, vật phẩm và|2 giờ tim không giới hạn!",
    zs="宝石、道具，|外加2小时无限爱心！", zt="寶石、道具，|再加2小時無限愛心！",
    hi="रत्न, आइटम और|2 घंटे असीमित दिल!", tr="Mücevher, eşya ve|2 saat sınırsız kalp!")

T[39] = dict(  # HUD level label "%s : %d"
    en="Level", ko="레벨", ja="レベル", fr="Niveau", ru="Уровень",
    pt="Fase", de="Level", es="Nivel", th="ด่าน", it="Livello",
    id="Level", vi="Màn", zs="关卡", zt="關卡", hi="स्तर", tr="Bölüm")

T[40] = dict(  # coupon popup title
    en="Coupon", ko="쿠폰", ja="クーポン", fr="Coupon", ru="Купон",
    pt="Cupom", de="Gutschein", es="Cupón", th="คูปอง", it="Coupon",
    id="Kupon", vi="Phiếu quà tặng", zs="兑换券", zt="兌換券", hi="कूपन", tr="Kupon")

T[41] = dict(  # coupon OK button; also the toast when a code is accepted
    en="OK", ko="확인", ja="OK", fr="OK", ru="ОК",
    pt="OK", de="OK", es="Aceptar", th="ตกลง", it="OK",
    id="OK", vi="Đồng ý", zs="确定", zt="確定", hi="ठीक है", tr="Tamam")

T[42] = dict(  # not used by the game
    en="Close", ko="닫기", ja="閉じる", fr="Fermer", ru="Закрыть",
    pt="Fechar", de="Schließen", es="Cerrar", th="ปิด", it="Chiudi",
    id="Tutup", vi="Đóng", zs="关闭", zt="關閉", hi="बंद करें", tr="Kapat")

T[43] = dict(  # not used by the game
    en="Cancel", ko="취소", ja="キャンセル", fr="Annuler", ru="Отмена",
    pt="Cancelar", de="Abbrechen", es="Cancelar", th="ยกเลิก", it="Annulla",
    id="Batal", vi="Hủy", zs="取消", zt="取消", hi="रद्द करें", tr="İptal")

T[44] = dict(  # language popup header
    en="Language", ko="언어", ja="言語", fr="Langue", ru="Язык",
    pt="Idioma", de="Sprache", es="Idioma", th="ภาษา", it="Lingua",
    id="Bahasa", vi="Ngôn ngữ", zs="语言", zt="語言", hi="भाषा", tr="Dil")

# 45..60: each language's own name, the same in every column so a player can find theirs.
NAMES = ["한국어", "日本語", "Français", "Русский", "Português", "Deutsch", "Español", "ไทย",
         "Italiano", "Bahasa Indonesia", "Tiếng Việt", "简体中文", "繁體中文", "English",
         "हिन्दी", "Türkçe"]
for i, n in enumerate(NAMES):
    T[45 + i] = {k: n for k in ("en", "ko", "ja", "fr", "ru", "pt", "de", "es", "th", "it",
                                "id", "vi", "zs", "zt", "hi", "tr")}
