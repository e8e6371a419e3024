# Texts 61..118.
T = {}

T[61] = dict(  # not used by the game
    en="Items", ko="아이템", ja="アイテム", fr="Objets", ru="Предметы",
    pt="Itens", de="Items", es="Objetos", th="ไอเทม", it="Oggetti",
    id="Item", vi="Vật phẩm", zs="道具", zt="道具", hi="आइटम", tr="Eşyalar")

T[62] = dict(  # not used by the game
    en="Boosters", ko="부스터", ja="ブースター", fr="Bonus", ru="Бустеры",
    pt="Reforços", de="Booster", es="Potenciadores", th="บูสเตอร์", it="Potenziamenti",
    id="Booster", vi="Trợ lực", zs="加成道具", zt="加成道具", hi="बूस्टर", tr="Güçlendiriciler")

T[63] = dict(  # not used by the game
    en="Owned", ko="보유", ja="所持数", fr="Possédés", ru="В наличии",
    pt="Você tem", de="Im Besitz", es="Tienes", th="ที่มีอยู่", it="Posseduti",
    id="Dimiliki", vi="Đang có", zs="已拥有", zt="已擁有", hi="आपके पास", tr="Sahip olunan")

T[64] = dict(  # not used by the game
    en="Price", ko="가격", ja="価格", fr="Prix", ru="Цена",
    pt="Preço", de="Preis", es="Precio", th="ราคา", it="Prezzo",
    id="Harga", vi="Giá", zs="价格", zt="價格", hi="कीमत", tr="Fiyat")

# Item shop: title and description of kinds 1..7.
T[65] = dict(
    en="Colour Bomb", ko="컬러 폭탄", ja="カラーボム", fr="Bombe de couleur", ru="Цветная бомба",
    pt="Bomba colorida", de="Farbbombe", es="Bomba de color", th="ระเบิดสี", it="Bomba colorata",
    id="Bom Warna", vi="Bom màu", zs="彩色炸弹", zt="彩色炸彈", hi="रंग बम", tr="Renk Bombası")
T[66] = dict(
    en="Start the stage with|a colour bomb on the board.", ko="컬러 폭탄을 하나 놓고|스테이지를 시작해요.",
    ja="カラーボムを置いた状態で|ステージを始めよう。", fr="Commencez le niveau avec|une bombe de couleur.",
    ru="Начните уровень|с цветной бомбой на поле.", pt="Comece a fase com uma|bomba colorida no tabuleiro.",
    de="Starte das Level mit einer|Farbbombe auf dem Spielfeld.", es="Empieza el nivel con una|bomba de color en el tablero.",
    th="เริ่มด่านพร้อม|ระเบิดสีบนกระดาน", it="Inizia il livello con una|bomba colorata sul tabellone.",
    id="Mulai level dengan|bom warna di papan.", vi="Bắt đầu màn chơi với|một quả bom màu trên bàn.",
    zs="开局时在棋盘上|放置一个彩色炸弹。", zt="開局時在棋盤上|放置一個彩色炸彈。",
    hi="बोर्ड पर एक रंग बम के साथ|स्टेज शुरू करें।", tr="Bölüme tahtada bir|renk bombasıyla başla.")
T[67] = dict(
    en="+5 Moves", ko="이동 +5", ja="手数+5", fr="+5 coups", ru="+5 ходов",
    pt="+5 jogadas", de="+5 Züge", es="+5 movimientos", th="+5 ครั้ง", it="+5 mosse",
    id="+5 Langkah", vi="+5 lượt", zs="+5步", zt="+5步", hi="+5 चालें", tr="+5 Hamle")
T[68] = dict(
    en="Start the stage with|5 extra moves.", ko="이동 횟수 5번을 더 받고|스테이지를 시작해요.",
    ja="手数を5回増やして|ステージを始めよう。", fr="Commencez le niveau avec|5 coups de plus.",
    ru="Начните уровень|с 5 дополнительными ходами.", pt="Comece a fase com|5 jogadas a mais.",
    de="Starte das Level mit|5 zusätzlichen Zügen.", es="Empieza el nivel con|5 movimientos extra.",
    th="เริ่มด่านพร้อม|จำนวนครั้งเพิ่มอีก 5", it="Inizia il livello con|5 mosse in più.",
    id="Mulai level dengan|5 langkah tambahan.", vi="Bắt đầu màn chơi với|thêm 5 lượt đi.",
    zs="开局时额外|获得5步。", zt="開局時額外|獲得5步。",
    hi="5 अतिरिक्त चालों के साथ|स्टेज शुरू करें।", tr="Bölüme 5 ekstra|hamleyle başla.")
T[69] = dict(
    en="Special Booster", ko="스페셜 부스터", ja="スペシャルブースター", fr="Bonus spécial",
    ru="Особый бустер", pt="Reforço especial", de="Spezialbooster", es="Potenciador especial",
    th="บูสเตอร์พิเศษ", it="Potenziamento speciale", id="Booster Spesial", vi="Trợ lực đặc biệt",
    zs="特别加成", zt="特別加成", hi="स्पेशल बूस्टर", tr="Özel Güçlendirici")
T[70] = dict(
    en="A special boost|for your next stage.", ko="다음 스테이지를 위한|특별한 부스터예요.",
    ja="次のステージで使える|特別なブースター。", fr="Un coup de pouce spécial|pour le prochain niveau.",
    ru="Особая помощь|на следующем уровне.", pt="Uma ajuda especial|para a próxima fase.",
    de="Ein besonderer Vorteil|für dein nächstes Level.", es="Una ayuda especial|para tu próximo nivel.",
    th="ตัวช่วยพิเศษ|สำหรับด่านถัดไป", it="Un aiuto speciale|per il prossimo livello.",
    id="Bantuan spesial|untuk level berikutnya.", vi="Trợ lực đặc biệt|cho màn chơi tiếp theo.",
    zs="为下一关准备的|特别加成。", zt="為下一關準備的|特別加成。",
    hi="अगले स्टेज के लिए|एक खास मदद।", tr="Sonraki bölümün için|özel bir destek.")
T[71] = dict(
    en="Hammer", ko="망치", ja="ハンマー", fr="Marteau", ru="Молоток",
    pt="Martelo", de="Hammer", es="Martillo", th="ค้อน", it="Martello",
    id="Palu", vi="Búa", zs="锤子", zt="鎚子", hi="हथौड़ा", tr="Çekiç")
T[72] = dict(
    en="Smash any piece you choose.|Uses no move.", ko="원하는 블록 하나를 부숴요.|이동 횟수는 줄지 않아요.",
    ja="好きなブロックを1つ壊せる。|手数は減らないよ。", fr="Cassez la pièce de votre choix.|Sans utiliser de coup.",
    ru="Разбейте любую фишку.|Ход не тратится.", pt="Quebre a peça que quiser.|Não gasta jogada.",
    de="Zerschlage einen beliebigen Stein.|Kostet keinen Zug.", es="Rompe la pieza que elijas.|No gasta movimientos.",
    th="ทุบบล็อกที่ต้องการได้ 1 ชิ้น|โดยไม่เสียจำนวนครั้ง", it="Distruggi il pezzo che vuoi.|Non consuma mosse.",
    id="Hancurkan balok pilihanmu.|Tidak memakai langkah.", vi="Đập vỡ một viên bất kỳ.|Không tốn lượt đi.",
    zs="砸碎任意一个方块，|不消耗步数。", zt="砸碎任意一個方塊，|不消耗步數。",
    hi="अपनी पसंद का टुकड़ा तोड़ें।|कोई चाल खर्च नहीं होती।", tr="İstediğin parçayı kır.|Hamle harcanmaz.")
T[73] = dict(
    en="Cross Hammer", ko="십자 망치", ja="クロスハンマー", fr="Marteau croix", ru="Крестовый молоток",
    pt="Martelo cruzado", de="Kreuzhammer", es="Martillo cruz", th="ค้อนกากบาท", it="Martello a croce",
    id="Palu Silang", vi="Búa chữ thập", zs="十字锤", zt="十字鎚", hi="क्रॉस हथौड़ा", tr="Çapraz Çekiç")
T[74] = dict(
    en="Clear the row and column|of the piece you tap.", ko="터치한 블록의 가로줄과|세로줄을 모두 없애요.",
    ja="タップしたブロックの|縦と横の列を消す。", fr="Videz la ligne et la colonne|de la pièce touchée.",
    ru="Очищает ряд и столбец|выбранной фишки.", pt="Limpa a linha e a coluna|da peça tocada.",
    de="Räumt Reihe und Spalte|des angetippten Steins ab.", es="Despeja la fila y la columna|de la pieza que toques.",
    th="ล้างแถวและคอลัมน์|ของบล็อกที่แตะ", it="Libera riga e colonna|del pezzo che tocchi.",
    id="Bersihkan baris dan kolom|balok yang diketuk.", vi="Xóa cả hàng và cột|của viên được chạm.",
    zs="消除所点方块的|整行和整列。", zt="消除所點方塊的|整行和整列。",
    hi="छुए गए टुकड़े की पंक्ति|और स्तंभ साफ़ करें।", tr="Dokunduğun parçanın|satırını ve sütununu temizle.")
T[75] = dict(
    en="Rainbow Hammer", ko="무지개 망치", ja="レインボーハンマー", fr="Marteau arc-en-ciel",
    ru="Радужный молоток", pt="Martelo arco-íris", de="Regenbogenhammer", es="Martillo arcoíris",
    th="ค้อนสายรุ้ง", it="Martello arcobaleno", id="Palu Pelangi", vi="Búa cầu vồng",
    zs="彩虹锤", zt="彩虹鎚", hi="इंद्रधनुष हथौड़ा", tr="Gökkuşağı Çekici")
T[76] = dict(
    en="Clear every jelly|of the colour you tap.", ko="터치한 젤리와 같은 색|젤리를 모두 없애요.",
    ja="タップしたゼリーと|同じ色をすべて消す。", fr="Videz toutes les gelées|de la couleur touchée.",
    ru="Убирает всё желе|выбранного цвета.", pt="Limpa todas as gelatinas|da cor tocada.",
    de="Räumt alle Gelees|der angetippten Farbe ab.", es="Elimina todas las gelatinas|del color que toques.",
    th="ล้างเยลลี่ทุกชิ้น|ที่มีสีเดียวกับที่แตะ", it="Elimina tutte le gelatine|del colore che tocchi.",
    id="Hapus semua jeli|dengan warna yang diketuk.", vi="Xóa mọi viên thạch|cùng màu với viên được chạm.",
    zs="消除与所点果冻|同色的所有果冻。", zt="消除與所點果凍|同色的所有果凍。",
    hi="छुई गई जेली के रंग की|सारी जेली साफ़ करें।", tr="Dokunduğun renkteki|tüm jöleleri temizle.")
T[77] = dict(
    en="Pincers", ko="집게", ja="トング", fr="Pince", ru="Щипцы",
    pt="Pinça", de="Zange", es="Pinzas", th="คีม", it="Pinza",
    id="Penjepit", vi="Kẹp", zs="夹子", zt="夾子", hi="चिमटा", tr="Maşa")
T[78] = dict(
    en="Swap any two pieces|on the board.", ko="보드의 블록 두 개를|마음대로 바꿔요.",
    ja="盤面の好きなブロック2つを|入れ替えられる。", fr="Échangez deux pièces|au choix sur le plateau.",
    ru="Меняет местами|любые две фишки.", pt="Troque quaisquer duas|peças do tabuleiro.",
    de="Tausche zwei beliebige|Steine auf dem Feld.", es="Intercambia dos piezas|cualesquiera del tablero.",
    th="สลับบล็อก 2 ชิ้นใดก็ได้|บนกระดาน", it="Scambia due pezzi|qualsiasi del tabellone.",
    id="Tukar dua balok mana saja|di papan.", vi="Đổi chỗ hai viên bất kỳ|trên bàn chơi.",
    zs="任意交换棋盘上的|两个方块。", zt="任意交換棋盤上的|兩個方塊。",
    hi="बोर्ड के कोई भी दो|टुकड़े आपस में बदलें।", tr="Tahtadaki herhangi iki|parçanın yerini değiştir.")

T[79] = dict(  # not used by the game
    en="Item Shop", ko="아이템 상점", ja="アイテムショップ", fr="Boutique d'objets",
    ru="Магазин предметов", pt="Loja de itens", de="Itemladen", es="Tienda de objetos",
    th="ร้านไอเทม", it="Negozio oggetti", id="Toko Item", vi="Cửa hàng vật phẩm",
    zs="道具商店", zt="道具商店", hi="आइटम दुकान", tr="Eşya Dükkanı")

# Mission texts by the first goal's type (stage entry popup and start banner): one line.
T[80] = dict(  # score
    en="Reach the target score!", ko="목표 점수를 달성하세요!", ja="目標スコアを達成しよう！",
    fr="Atteignez le score visé !", ru="Наберите нужные очки!", pt="Alcance a pontuação!",
    de="Erreiche die Zielpunktzahl!", es="¡Alcanza la puntuación!", th="ทำคะแนนให้ถึงเป้า!",
    it="Raggiungi il punteggio!", id="Capai skor target!", vi="Đạt điểm mục tiêu!",
    zs="达到目标分数！", zt="達到目標分數！", hi="लक्ष्य स्कोर तक पहुँचें!", tr="Hedef puana ulaş!")
T[81] = dict(  # jelly colours
    en="Collect the jellies!", ko="젤리를 모으세요!", ja="ゼリーを集めよう！",
    fr="Récoltez les gelées !", ru="Соберите желе!", pt="Junte as gelatinas!",
    de="Sammle die Gelees!", es="¡Recoge las gelatinas!", th="สะสมเยลลี่!",
    it="Raccogli le gelatine!", id="Kumpulkan jelinya!", vi="Thu thập thạch!",
    zs="收集果冻！", zt="收集果凍！", hi="जेली इकट्ठा करें!", tr="Jöleleri topla!")
T[82] = dict(  # special jellies
    en="Collect the special jellies!", ko="특수 젤리를 모으세요!", ja="特殊ゼリーを集めよう！",
    fr="Récoltez les gelées spéciales !", ru="Соберите особое желе!", pt="Junte as gelatinas especiais!",
    de="Sammle die Spezialgelees!", es="¡Recoge las gelatinas especiales!", th="สะสมเยลลี่พิเศษ!",
    it="Raccogli le gelatine speciali!", id="Kumpulkan jeli spesial!", vi="Thu thập thạch đặc biệt!",
    zs="收集特殊果冻！", zt="收集特殊果凍！", hi="खास जेली इकट्ठा करें!", tr="Özel jöleleri topla!")
T[83] = dict(  # crackers
    en="Break all the crackers!", ko="크래커를 모두 깨세요!", ja="クラッカーを全部割ろう！",
    fr="Cassez tous les crackers !", ru="Разбейте все крекеры!", pt="Quebre todos os biscoitos!",
    de="Zerbrich alle Cracker!", es="¡Rompe todas las galletas!", th="ทุบแครกเกอร์ให้หมด!",
    it="Rompi tutti i cracker!", id="Hancurkan semua biskuit!", vi="Phá hết bánh quy!",
    zs="打碎所有饼干！", zt="打碎所有餅乾！", hi="सारे क्रैकर तोड़ें!", tr="Tüm krakerleri kır!")
T[84] = dict(  # jam
    en="Clear all the jam!", ko="잼을 모두 없애세요!", ja="ジャムを全部消そう！",
    fr="Enlevez toute la confiture !", ru="Уберите весь джем!", pt="Limpe toda a geleia!",
    de="Entferne die ganze Marmelade!", es="¡Quita toda la mermelada!", th="กำจัดแยมให้หมด!",
    it="Togli tutta la marmellata!", id="Bersihkan semua selai!", vi="Dọn sạch mứt!",
    zs="清除所有果酱！", zt="清除所有果醬！", hi="सारा जैम साफ़ करें!", tr="Tüm reçeli temizle!")
T[85] = dict(  # sugar
    en="Spread sugar over the board!", ko="보드에 설탕을 퍼뜨리세요!", ja="盤面に砂糖を広げよう！",
    fr="Étalez le sucre sur le plateau !", ru="Покройте поле сахаром!", pt="Espalhe açúcar pelo tabuleiro!",
    de="Verteile Zucker auf dem Feld!", es="¡Esparce azúcar por el tablero!", th="โรยน้ำตาลให้ทั่วกระดาน!",
    it="Spargi lo zucchero sul tabellone!", id="Sebarkan gula di papan!", vi="Rắc đường khắp bàn chơi!",
    zs="把糖霜铺满棋盘！", zt="把糖霜鋪滿棋盤！", hi="बोर्ड पर चीनी फैलाएँ!", tr="Tahtaya şeker serp!")
T[86] = dict(  # waffles
    en="Break all the waffles!", ko="와플을 모두 깨세요!", ja="ワッフルを全部壊そう！",
    fr="Cassez toutes les gaufres !", ru="Разбейте все вафли!", pt="Quebre todos os waffles!",
    de="Zerbrich alle Waffeln!", es="¡Rompe todos los gofres!", th="ทุบวาฟเฟิลให้หมด!",
    it="Rompi tutti i waffle!", id="Hancurkan semua wafel!", vi="Phá hết bánh waffle!",
    zs="打碎所有华夫饼！", zt="打碎所有鬆餅！", hi="सारे वफ़ल तोड़ें!", tr="Tüm waffleları kır!")
T[87] = dict(  # gingerbread men
    en="Bring gingerbread men to the dishes!", ko="진저브레드맨을 접시로 옮기세요!",
    ja="ジンジャーマンをお皿へ運ぼう！", fr="Menez les bonshommes aux assiettes !",
    ru="Доставьте человечков на тарелки!", pt="Leve os bonecos até os pratos!",
    de="Bring die Lebkuchenmänner zu den Tellern!", es="¡Lleva los hombres de jengibre a los platos!",
    th="พาตุ๊กตาขนมปังขิงไปที่จาน!", it="Porta gli omini di zenzero ai piatti!",
    id="Bawa manusia roti jahe ke piring!", vi="Đưa người bánh gừng tới đĩa!",
    zs="把姜饼人送到盘子里！", zt="把薑餅人送到盤子裡！", hi="जिंजरब्रेड मैन को प्लेट तक लाएँ!",
    tr="Kurabiye adamları tabaklara getir!")
T[88] = dict(  # candies
    en="Free the candies from their boxes!", ko="상자 속 사탕을 꺼내세요!", ja="箱の中のキャンディを出そう！",
    fr="Libérez les bonbons de leurs boîtes !", ru="Достаньте конфеты из коробок!", pt="Tire as balas das caixas!",
    de="Befreie die Bonbons aus den Kisten!", es="¡Saca los caramelos de sus cajas!", th="เอาลูกอมออกจากกล่อง!",
    it="Libera le caramelle dalle scatole!", id="Keluarkan permen dari kotaknya!", vi="Lấy kẹo ra khỏi hộp!",
    zs="把糖果从盒子里救出来！", zt="把糖果從盒子裡救出來！", hi="डिब्बों से टॉफ़ियाँ निकालें!",
    tr="Şekerlemeleri kutulardan kurtar!")

T[89] = dict(  # toast after a jewel purchase
    en="Purchase complete!", ko="구매가 완료되었습니다!", ja="購入が完了しました！",
    fr="Achat effectué !", ru="Покупка завершена!", pt="Compra concluída!",
    de="Kauf abgeschlossen!", es="¡Compra realizada!", th="ซื้อสำเร็จแล้ว!",
    it="Acquisto completato!", id="Pembelian berhasil!", vi="Mua thành công!",
    zs="购买成功！", zt="購買成功！", hi="खरीदारी पूरी हुई!", tr="Satın alma tamamlandı!")

T[90] = dict(  # mission: ladybugs
    en="Launch ladybugs with 2×2 squares!", ko="2×2 네모를 맞춰 무당벌레를 날리세요!",
    ja="2×2の四角でてんとう虫を飛ばそう！", fr="Lancez des coccinelles avec des carrés 2×2 !",
    ru="Запускайте божьих коровок квадратами 2×2!", pt="Solte joaninhas com quadrados 2×2!",
    de="Starte Marienkäfer mit 2×2-Quadraten!", es="¡Lanza mariquitas con cuadrados de 2×2!",
    th="จับคู่สี่เหลี่ยม 2×2 ปล่อยเต่าทอง!", it="Lancia coccinelle con quadrati 2×2!",
    id="Terbangkan kepik dengan kotak 2×2!", vi="Thả bọ rùa bằng ô vuông 2×2!",
    zs="用2×2方块放飞瓢虫！", zt="用2×2方塊放飛瓢蟲！", hi="2×2 चौकोर से लेडीबग उड़ाएँ!",
    tr="2×2 karelerle uğur böceği uçur!")

T[91] = dict(  # not used by the game
    en="Clear all the cakes!", ko="케이크를 모두 없애세요!", ja="ケーキを全部消そう！",
    fr="Enlevez tous les gâteaux !", ru="Уберите все торты!", pt="Limpe todos os bolos!",
    de="Räume alle Kuchen ab!", es="¡Quita todos los pasteles!", th="กำจัดเค้กให้หมด!",
    it="Togli tutte le torte!", id="Bersihkan semua kue!", vi="Dọn hết bánh kem!",
    zs="清除所有蛋糕！", zt="清除所有蛋糕！", hi="सारे केक साफ़ करें!", tr="Tüm pastaları temizle!")
T[92] = dict(  # not used by the game
    en="Break all the cookies!", ko="쿠키를 모두 깨세요!", ja="クッキーを全部割ろう！",
    fr="Cassez tous les cookies !", ru="Разбейте всё печенье!", pt="Quebre todos os cookies!",
    de="Zerbrich alle Kekse!", es="¡Rompe todas las cookies!", th="ทุบคุกกี้ให้หมด!",
    it="Rompi tutti i biscotti!", id="Hancurkan semua kue kering!", vi="Phá hết bánh quy bơ!",
    zs="打碎所有曲奇！", zt="打碎所有曲奇！", hi="सारी कुकीज़ तोड़ें!", tr="Tüm kurabiyeleri kır!")
T[93] = dict(  # not used by the game
    en="Free the jellies in ribbons!", ko="리본에 묶인 젤리를 풀어 주세요!", ja="リボンのゼリーを助けよう！",
    fr="Libérez les gelées enrubannées !", ru="Освободите желе из лент!", pt="Solte as gelatinas presas!",
    de="Befreie die Gelees aus den Schleifen!", es="¡Libera las gelatinas atadas!", th="ปลดปล่อยเยลลี่ที่ติดริบบิ้น!",
    it="Libera le gelatine legate!", id="Bebaskan jeli yang terikat pita!", vi="Giải cứu thạch bị buộc nơ!",
    zs="解救被丝带缠住的果冻！", zt="解救被緞帶纏住的果凍！", hi="रिबन में बँधी जेली छुड़ाएँ!",
    tr="Kurdeleli jöleleri kurtar!")

T[94] = dict(  # toast after opening the store review page
    en="Thank you for your review!", ko="리뷰를 남겨 주셔서 감사합니다!", ja="レビューありがとうございます！",
    fr="Merci pour votre avis !", ru="Спасибо за отзыв!", pt="Obrigado pela avaliação!",
    de="Danke für deine Bewertung!", es="¡Gracias por tu reseña!", th="ขอบคุณสำหรับรีวิว!",
    it="Grazie per la recensione!", id="Terima kasih atas ulasanmu!", vi="Cảm ơn bạn đã đánh giá!",
    zs="感谢你的评价！", zt="感謝你的評價！", hi="रिव्यू के लिए धन्यवाद!", tr="Yorumun için teşekkürler!")

# Item bar aiming hints: one line on the black strip.
T[95] = dict(
    en="Hammer: tap a piece to smash it.", ko="망치: 부술 블록을 터치하세요.",
    ja="ハンマー：壊すブロックをタップ", fr="Marteau : touchez une pièce à casser.",
    ru="Молоток: коснитесь фишки, чтобы разбить.", pt="Martelo: toque numa peça para quebrá-la.",
    de="Hammer: Tippe auf einen Stein.", es="Martillo: toca una pieza para romperla.",
    th="ค้อน: แตะบล็อกที่จะทุบ", it="Martello: tocca un pezzo da rompere.",
    id="Palu: ketuk balok untuk dihancurkan.", vi="Búa: chạm vào viên muốn đập.",
    zs="锤子：点击要砸碎的方块", zt="鎚子：點擊要砸碎的方塊", hi="हथौड़ा: तोड़ने के लिए टुकड़ा छुएँ।",
    tr="Çekiç: kırmak için bir parçaya dokun.")
T[96] = dict(
    en="Cross Hammer: tap a piece to blast a cross.", ko="십자 망치: 십자로 터뜨릴 곳을 터치하세요.",
    ja="クロスハンマー：十字に消す場所をタップ", fr="Marteau croix : touchez le centre de la croix.",
    ru="Крестовый молоток: выберите центр креста.", pt="Martelo cruzado: toque no centro da cruz.",
    de="Kreuzhammer: Tippe auf die Kreuzmitte.", es="Martillo cruz: toca el centro de la cruz.",
    th="ค้อนกากบาท: แตะจุดกลางของกากบาท", it="Martello a croce: tocca il centro della croce.",
    id="Palu Silang: ketuk pusat silangnya.", vi="Búa chữ thập: chạm vào tâm chữ thập.",
    zs="十字锤：点击十字消除的中心", zt="十字鎚：點擊十字消除的中心", hi="क्रॉस हथौड़ा: क्रॉस का बीच छुएँ।",
    tr="Çapraz Çekiç: haçın ortasına dokun.")
T[97] = dict(
    en="Rainbow Hammer: tap a colour to clear it.", ko="무지개 망치: 없앨 색의 젤리를 터치하세요.",
    ja="レインボーハンマー：消す色のゼリーをタップ", fr="Marteau arc-en-ciel : touchez une couleur.",
    ru="Радужный молоток: выберите цвет.", pt="Martelo arco-íris: toque numa cor.",
    de="Regenbogenhammer: Tippe auf eine Farbe.", es="Martillo arcoíris: toca un color.",
    th="ค้อนสายรุ้ง: แตะเยลลี่สีที่จะล้าง", it="Martello arcobaleno: tocca un colore.",
    id="Palu Pelangi: ketuk warna yang dihapus.", vi="Búa cầu vồng: chạm vào màu muốn xóa.",
    zs="彩虹锤：点击要消除的颜色", zt="彩虹鎚：點擊要消除的顏色", hi="इंद्रधनुष हथौड़ा: एक रंग छुएँ।",
    tr="Gökkuşağı Çekici: bir renge dokun.")
T[98] = dict(
    en="Pincers: tap two pieces to swap them.", ko="집게: 바꿀 블록 두 개를 터치하세요.",
    ja="トング：入れ替える2つのブロックをタップ", fr="Pince : touchez deux pièces à échanger.",
    ru="Щипцы: выберите две фишки для обмена.", pt="Pinça: toque em duas peças para trocar.",
    de="Zange: Tippe auf zwei Steine.", es="Pinzas: toca dos piezas para cambiarlas.",
    th="คีม: แตะบล็อก 2 ชิ้นที่จะสลับ", it="Pinza: tocca due pezzi da scambiare.",
    id="Penjepit: ketuk dua balok untuk ditukar.", vi="Kẹp: chạm hai viên để đổi chỗ.",
    zs="夹子：点击两个要交换的方块", zt="夾子：點擊兩個要交換的方塊", hi="चिमटा: बदलने के लिए दो टुकड़े छुएँ।",
    tr="Maşa: yer değiştirmek için iki parçaya dokun.")

T[99] = dict(  # ranking strip while signed out, beside the login button
    en="Log in to compete|with your friends!", ko="로그인하고|친구와 겨뤄 보세요!",
    ja="ログインして|友だちと競おう！", fr="Connectez-vous pour|défier vos amis !",
    ru="Войдите и|играйте с друзьями!", pt="Entre para competir|com seus amigos!",
    de="Melde dich an und|spiel mit Freunden!", es="¡Entra y compite|con tus amigos!",
    th="เข้าสู่ระบบเพื่อ|แข่งกับเพื่อน!", it="Accedi e sfida|i tuoi amici!",
    id="Masuk untuk bersaing|dengan teman!", vi="Đăng nhập để|thi đua cùng bạn bè!",
    zs="登录后|和好友一较高下！", zt="登入後|和好友一較高下！",
    hi="लॉग इन करें और|दोस्तों से मुकाबला करें!", tr="Giriş yap,|arkadaşlarınla yarış!")

T[100] = dict(  # new character popup text
    en="A new friend has joined you!", ko="새로운 친구가 함께해요!", ja="新しい仲間が加わった！",
    fr="Un nouvel ami vous rejoint !", ru="К вам присоединился новый друг!", pt="Um novo amigo chegou!",
    de="Ein neuer Freund ist dabei!", es="¡Se ha unido un nuevo amigo!", th="มีเพื่อนใหม่มาร่วมทางแล้ว!",
    it="Un nuovo amico si è unito a te!", id="Teman baru bergabung!", vi="Có bạn mới đồng hành!",
    zs="新伙伴加入了！", zt="新夥伴加入了！", hi="एक नया दोस्त जुड़ गया!", tr="Yeni bir arkadaş katıldı!")

# 101..107: the chapter characters' names (new character popup title, 101 + chapter).
_LATIN = ["Hana", "Vupbill", "Vupgirl", "Vupjack", "Vuppet", "Vupson", "Vupkong"]
_OWN = dict(
    ko=["하나", "버프빌", "버프걸", "버프잭", "버프펫", "버프손", "버프콩"],
    ja=["ハナ", "ヴァップビル", "ヴァップガール", "ヴァップジャック", "ヴァップペット", "ヴァップソン", "ヴァップコング"],
    ru=["Хана", "Вапбилл", "Вапгёрл", "Вапджек", "Ваппет", "Вапсон", "Вапконг"],
    th=["ฮานะ", "วัปบิล", "วัปเกิร์ล", "วัปแจ็ค", "วัปเพ็ท", "วัปซัน", "วัปคอง"],
    zs=["哈娜", "瓦普比尔", "瓦普格尔", "瓦普杰克", "瓦普佩特", "瓦普森", "瓦普孔"],
    zt=["哈娜", "瓦普比爾", "瓦普格爾", "瓦普傑克", "瓦普佩特", "瓦普森", "瓦普孔"],
    hi=["हाना", "वपबिल", "वपगर्ल", "वपजैक", "वपपेट", "वपसन", "वपकॉन्ग"],
)
for i in range(7):
    d = {k: _LATIN[i] for k in ("en", "fr", "pt", "de", "es", "it", "id", "vi", "tr")}
    for k, names in _OWN.items():
        d[k] = names[i]
    T[101 + i] = d

# Event mode.
T[108] = dict(  # event entry popup title
    en="Special Event", ko="스페셜 이벤트", ja="スペシャルイベント", fr="Événement spécial",
    ru="Особое событие", pt="Evento especial", de="Sonderevent", es="Evento especial",
    th="อีเวนต์พิเศษ", it="Evento speciale", id="Event Spesial", vi="Sự kiện đặc biệt",
    zs="特别活动", zt="特別活動", hi="स्पेशल इवेंट", tr="Özel Etkinlik")
T[109] = dict(  # event entry popup, above the countdown
    en="Event ends in", ko="이벤트 종료까지", ja="イベント終了まで", fr="Fin de l'événement dans",
    ru="До конца события", pt="O evento termina em", de="Event endet in", es="El evento termina en",
    th="อีเวนต์จะจบในอีก", it="L'evento finisce tra", id="Event berakhir dalam", vi="Sự kiện kết thúc sau",
    zs="距离活动结束", zt="距離活動結束", hi="इवेंट खत्म होने में", tr="Etkinliğin bitmesine")
T[110] = dict(  # event entry popup message
    en="Clear 5 event stages in a row|to win a special prize!", ko="이벤트 스테이지 5개를 연속으로 깨고|특별한 보상을 받으세요!",
    ja="イベントステージを5つ連続でクリアして|特別なごほうびをもらおう！", fr="Réussissez 5 niveaux d'affilée|pour gagner un prix spécial !",
    ru="Пройдите 5 уровней подряд|и получите особый приз!", pt="Vença 5 fases seguidas|e ganhe um prêmio especial!",
    de="Schaffe 5 Event-Level am Stück|und gewinne einen Sonderpreis!", es="¡Supera 5 niveles seguidos|y gana un premio especial!",
    th="ผ่านด่านอีเวนต์ 5 ด่านติดกัน|เพื่อรับรางวัลพิเศษ!", it="Supera 5 livelli di fila|e vinci un premio speciale!",
    id="Selesaikan 5 level berturut-turut|untuk hadiah spesial!", vi="Qua liền 5 màn sự kiện|để nhận phần thưởng đặc biệt!",
    zs="连续通过5个活动关卡，|赢取特别奖励！", zt="連續通過5個活動關卡，|贏得特別獎勵！",
    hi="लगातार 5 इवेंट स्टेज पूरे करें|और खास इनाम जीतें!", tr="5 etkinlik bölümünü art arda geç,|özel ödülü kazan!")
T[111] = dict(  # event reward preview title
    en="Event Prize", ko="이벤트 보상", ja="イベント報酬", fr="Prix de l'événement",
    ru="Приз события", pt="Prêmio do evento", de="Eventpreis", es="Premio del evento",
    th="รางวัลอีเวนต์", it="Premio dell'evento", id="Hadiah Event", vi="Phần thưởng sự kiện",
    zs="活动奖励", zt="活動獎勵", hi="इवेंट इनाम", tr="Etkinlik Ödülü")
T[112] = dict(  # event reward preview message (also the event entry mission label at first)
    en="Win all 5 stages in a row|to get this prize!", ko="스테이지 5개를 연속으로 깨면|이 보상을 받을 수 있어요!",
    ja="5ステージ連続でクリアすると|このごほうびがもらえるよ！", fr="Gagnez les 5 niveaux d'affilée|pour obtenir ce prix !",
    ru="Пройдите все 5 уровней подряд,|чтобы получить этот приз!", pt="Vença as 5 fases seguidas|para ganhar este prêmio!",
    de="Gewinne alle 5 Level am Stück|und hol dir diesen Preis!", es="¡Gana los 5 niveles seguidos|para conseguir este premio!",
    th="ชนะ 5 ด่านติดกัน|เพื่อรับรางวัลนี้!", it="Vinci tutti e 5 i livelli di fila|per ottenere questo premio!",
    id="Menangkan 5 level berturut-turut|untuk hadiah ini!", vi="Thắng liền cả 5 màn|để nhận phần thưởng này!",
    zs="连续通过全部5关，|就能获得这份奖励！", zt="連續通過全部5關，|就能獲得這份獎勵！",
    hi="लगातार पाँचों स्टेज जीतें|और यह इनाम पाएँ!", tr="5 bölümün hepsini art arda kazan,|bu ödülü al!")
T[113] = dict(  # event stage entry title, formatted with the stages left
    en="Stages left: %d", ko="남은 스테이지: %d", ja="残りステージ：%d", fr="Niveaux restants : %d",
    ru="Осталось уровней: %d", pt="Fases restantes: %d", de="Verbleibende Level: %d",
    es="Niveles restantes: %d", th="ด่านที่เหลือ: %d", it="Livelli rimasti: %d",
    id="Sisa level: %d", vi="Số màn còn lại: %d", zs="剩余关卡：%d", zt="剩餘關卡：%d",
    hi="बचे हुए स्टेज: %d", tr="Kalan bölüm: %d")
T[114] = dict(  # event fail popup title
    en="Event Failed", ko="이벤트 실패", ja="イベント失敗", fr="Événement perdu",
    ru="Событие провалено", pt="Evento perdido", de="Event verloren", es="Evento fallido",
    th="อีเวนต์ล้มเหลว", it="Evento fallito", id="Event Gagal", vi="Thất bại sự kiện",
    zs="活动失败", zt="活動失敗", hi="इवेंट विफल", tr="Etkinlik Başarısız")
T[115] = dict(  # event success popup title
    en="Event Complete!", ko="이벤트 완료!", ja="イベント達成！", fr="Événement réussi !",
    ru="Событие пройдено!", pt="Evento concluído!", de="Event geschafft!", es="¡Evento completado!",
    th="อีเวนต์สำเร็จ!", it="Evento completato!", id="Event Selesai!", vi="Hoàn thành sự kiện!",
    zs="活动完成！", zt="活動完成！", hi="इवेंट पूरा!", tr="Etkinlik Tamamlandı!")
T[116] = dict(  # event success popup message
    en="You cleared all 5 stages!|Here is your prize.", ko="5개 스테이지를 모두 깼어요!|보상을 받으세요.",
    ja="5ステージすべてクリア！|ごほうびをどうぞ。", fr="Vous avez réussi les 5 niveaux !|Voici votre prix.",
    ru="Вы прошли все 5 уровней!|Вот ваш приз.", pt="Você venceu as 5 fases!|Aqui está seu prêmio.",
    de="Du hast alle 5 Level geschafft!|Hier ist dein Preis.", es="¡Has superado los 5 niveles!|Aquí tienes tu premio.",
    th="ผ่านครบทั้ง 5 ด่านแล้ว!|รับรางวัลของคุณเลย", it="Hai superato tutti e 5 i livelli!|Ecco il tuo premio.",
    id="Kamu menyelesaikan 5 level!|Ini hadiahmu.", vi="Bạn đã qua cả 5 màn!|Phần thưởng của bạn đây.",
    zs="5个关卡全部通过！|请收下奖励。", zt="5個關卡全部通過！|請收下獎勵。",
    hi="आपने पाँचों स्टेज पूरे किए!|यह रहा आपका इनाम।", tr="5 bölümün hepsini geçtin!|İşte ödülün.")
T[117] = dict(  # event success popup reward button
    en="Collect", ko="받기", ja="受け取る", fr="Récupérer", ru="Забрать",
    pt="Receber", de="Abholen", es="Recoger", th="รับรางวัล", it="Ritira",
    id="Ambil", vi="Nhận", zs="领取", zt="領取", hi="लें", tr="Al")
T[118] = dict(  # event reward preview Continue button
    en="Continue", ko="계속하기", ja="次へ", fr="Continuer", ru="Продолжить",
    pt="Continuar", de="Weiter", es="Continuar", th="ต่อไป", it="Continua",
    id="Lanjut", vi="Tiếp tục", zs="继续", zt="繼續", hi="आगे बढ़ें", tr="Devam")
